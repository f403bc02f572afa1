<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AboutApp</name>
    <message>
        <source>Tallyo</source>
        <translation>Tallyo</translation>
    </message>
    <message>
        <source>tallyo text</source>
        <translation>texto do tallyo</translation>
    </message>
    <message>
        <source>tallyo link</source>
        <translation>link do tallyo</translation>
    </message>
    <message>
        <source>© Halvorn. All rights reserved.</source>
        <translation>© Halvorn. Todos os direitos reservados.</translation>
    </message>
    <message>
        <source>%1 for %2
Version %3, Build %4</source>
        <translation>%1 para %2
Versão %3, Compilação %4</translation>
    </message>
    <message>
        <source>&lt;a href=&apos;%1&apos;&gt;%2&lt;/a&gt;</source>
        <translation>&lt;a href=&apos;%1&apos;&gt;%2&lt;/a&gt;</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Sobre o %1</translation>
    </message>
</context>
<context>
    <name>ActionList</name>
    <message>
        <source>&amp;Start/Stop Polling</source>
        <translation>&amp;Iniciar/Parar votação</translation>
    </message>
    <message>
        <source>Start/Stop polling</source>
        <translation>Iniciar/Parar votação</translation>
    </message>
    <message>
        <source>Show/Hide &amp;Chart</source>
        <translation>Mostrar/Ocultar &amp;gráfico</translation>
    </message>
    <message>
        <source>Show/Hide results</source>
        <translation>Mostrar/Ocultar resultados</translation>
    </message>
    <message>
        <source>&amp;Anonymous Polling</source>
        <translation>Votação &amp;anônima</translation>
    </message>
    <message>
        <source>&amp;Loan Clicker</source>
        <translation>&amp;Emprestar controle</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Direita</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Esquerda</translation>
    </message>
    <message>
        <source>Increase timer</source>
        <translation>Aumentar o cronômetro</translation>
    </message>
    <message>
        <source>Decrease timer</source>
        <translation>Diminuir o cronômetro</translation>
    </message>
    <message>
        <source>&amp;Horizontal bars</source>
        <translation>Barras &amp;horizontais</translation>
    </message>
    <message>
        <source>Select next &amp;answer</source>
        <translation>Selecionar a próxima &amp;resposta</translation>
    </message>
    <message>
        <source>&amp;Course Settings</source>
        <translation>&amp;Configurações do curso</translation>
    </message>
    <message>
        <source>Change selected course settings.</source>
        <translation>Alterar as configurações do curso selecionado.</translation>
    </message>
    <message>
        <source>&amp;Minimize Toolbar</source>
        <translation>&amp;Minimizar a barra de ferramentas</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>Stop&amp;watch mode</source>
        <translation>Modo &amp;cronômetro</translation>
    </message>
    <message>
        <source>M&amp;aximize Toolbar</source>
        <translation>M&amp;aximizar a barra de ferramentas</translation>
    </message>
    <message>
        <source>M&amp;inimize Toolbar</source>
        <translation>M&amp;inimizar a barra de ferramentas</translation>
    </message>
    <message>
        <source>&amp;Close Toolbar</source>
        <translation>&amp;Fechar a barra de ferramentas</translation>
    </message>
    <message>
        <source>Scan selected frequency</source>
        <translation>Verificar a frequência selecionada</translation>
    </message>
    <message>
        <source>Add a new course...</source>
        <translation>Adicionar um novo curso...</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Sobre o %1</translation>
    </message>
    <message>
        <source>Roll Call Registration</source>
        <translation>Registro de chamada</translation>
    </message>
    <message>
        <source>Active Session Statistics</source>
        <translation>Estatísticas da sessão ativa</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Separador</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Sincronizar</translation>
    </message>
    <message>
        <source>Sync web registrations.</source>
        <translation>Sincronizar registros da web.</translation>
    </message>
    <message>
        <source>Sync Roster</source>
        <translation>Sincronizar lista de alunos</translation>
    </message>
    <message>
        <source>Sync roster.</source>
        <translation>Sincronizar lista de alunos.</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Import roster file.</source>
        <translation>Importar arquivo de lista de alunos.</translation>
    </message>
    <message>
        <source>Students</source>
        <translation>Alunos</translation>
    </message>
    <message>
        <source>View unregistered students.</source>
        <translation>Ver os alunos não registrados.</translation>
    </message>
    <message>
        <source>Sync Scores</source>
        <translation>Sincronizar notas</translation>
    </message>
    <message>
        <source>Sync scores.</source>
        <translation>Sincronizar notas.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Relatórios</translation>
    </message>
    <message>
        <source>Generate spreadsheet reports, choosing from a list of available summaries.</source>
        <translation>Gerar relatórios em planilha, escolhendo entre os resumos disponíveis.</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Export session data to a CSV file.</source>
        <translation>Exportar dados da sessão para um arquivo CSV.</translation>
    </message>
    <message>
        <source>Upload Scores</source>
        <translation>Enviar notas</translation>
    </message>
    <message>
        <source>Upload Scores.</source>
        <translation>Enviar notas.</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumo</translation>
    </message>
    <message>
        <source>Session Summary.</source>
        <translation>Resumo da sessão.</translation>
    </message>
    <message>
        <source>Scoring</source>
        <translation>Pontuação</translation>
    </message>
    <message>
        <source>Session Scoring.</source>
        <translation>Pontuação da sessão.</translation>
    </message>
</context>
<context>
    <name>ActiveSessionStatistics</name>
    <message>
        <source>Active Session Statistics</source>
        <translation>Estatísticas da sessão ativa</translation>
    </message>
    <message>
        <source>Session Name</source>
        <translation>Nome da sessão</translation>
    </message>
    <message>
        <source>Total Losses of Votes</source>
        <translation>Total de votos perdidos</translation>
    </message>
    <message>
        <source>Vote Lost Between Sequence Numbers</source>
        <translation>Votos perdidos entre os números de sequência</translation>
    </message>
    <message>
        <source>Total Counted Votes</source>
        <translation>Total de votos contados</translation>
    </message>
    <message>
        <source>Total Received Votes</source>
        <translation>Total de votos recebidos</translation>
    </message>
    <message>
        <source>Session Received Vote History File</source>
        <translation>Arquivo de histórico dos votos recebidos na sessão</translation>
    </message>
    <message>
        <source>Total Received Votes after Polling Stopped</source>
        <translation>Total de votos recebidos após o fim da votação</translation>
    </message>
</context>
<context>
    <name>BaseDisplayPage</name>
    <message>
        <source>Multiple choice display</source>
        <translation>Exibição de múltipla escolha</translation>
    </message>
    <message>
        <source>Show the percentage of votes for each answer choice</source>
        <translation>Mostrar a porcentagem de votos de cada alternativa</translation>
    </message>
    <message>
        <source>Show the number of votes for each answer choice</source>
        <translation>Mostrar o número de votos de cada alternativa</translation>
    </message>
    <message>
        <source>Show the percentage and number of votes for each answer choice (alternating)</source>
        <translation>Mostrar a porcentagem e o número de votos de cada alternativa (alternando)</translation>
    </message>
    <message>
        <source>Alternate the display every</source>
        <translation>Alternar a exibição a cada</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>Numeric response display</source>
        <translation>Exibição de respostas numéricas</translation>
    </message>
    <message>
        <source>Show the top</source>
        <translation>Mostrar as</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>responses and update the display every</source>
        <translation>respostas mais votadas e atualizar a exibição a cada</translation>
    </message>
    <message>
        <source>Show the percentage of votes for each response</source>
        <translation>Mostrar a porcentagem de votos de cada resposta</translation>
    </message>
    <message>
        <source>Show the number of votes for each response</source>
        <translation>Mostrar o número de votos de cada resposta</translation>
    </message>
    <message>
        <source>Short answer display</source>
        <translation>Exibição de respostas curtas</translation>
    </message>
</context>
<context>
    <name>ChartContainer</name>
    <message>
        <source>Results Chart</source>
        <translation>Gráfico de resultados</translation>
    </message>
    <message>
        <source>Votes: 0</source>
        <translation>Votos: 0</translation>
    </message>
    <message>
        <source>Question %1</source>
        <translation>Pergunta %1</translation>
    </message>
    <message numerus="yes">
        <source>Votes: %n</source>
        <translation>
            <numerusform>Voto: %n</numerusform>
            <numerusform>Votos: %n</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ChartWebKit</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Resposta</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Comparar</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Caracteres</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Number of bins</source>
        <translation>Número de faixas</translation>
    </message>
    <message>
        <source>Histogram</source>
        <translation>Histograma</translation>
    </message>
    <message>
        <source>Bar Chart - Horizontal</source>
        <translation>Gráfico de barras - horizontal</translation>
    </message>
    <message>
        <source>Bar Chart - Vertical</source>
        <translation>Gráfico de barras - vertical</translation>
    </message>
    <message>
        <source>[None]</source>
        <translation>[Nenhum]</translation>
    </message>
</context>
<context>
    <name>Controller</name>
    <message>
        <source>Please enter a valid email address.</source>
        <translation>Digite um endereço de e-mail válido.</translation>
    </message>
    <message>
        <source>Could not connect to NIMBO. Please try again later.</source>
        <translation>Não foi possível conectar ao NIMBO. Tente novamente mais tarde.</translation>
    </message>
    <message>
        <source>Account not found. Check your email and password.</source>
        <translation>Conta não encontrada. Verifique seu e-mail e sua senha.</translation>
    </message>
</context>
<context>
    <name>CorrectAnswersDialog</name>
    <message>
        <source>Correct Answer</source>
        <translation>Resposta correta</translation>
    </message>
    <message>
        <source>Select all the student responses that are correct.</source>
        <translation>Selecione todas as respostas dos alunos que estão corretas.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>CourseModel</name>
    <message>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <source>Unable to create course sub-folders.</source>
        <translation>Não foi possível criar as subpastas do curso.</translation>
    </message>
</context>
<context>
    <name>CreateCourseDialog</name>
    <message>
        <source>Please check the device where the &apos;Classes&apos; is stored.</source>
        <translation>Verifique o dispositivo onde a pasta &apos;Classes&apos; está armazenada.</translation>
    </message>
    <message>
        <source>Course successfully created.</source>
        <translation>Curso criado com sucesso.</translation>
    </message>
    <message>
        <source>Course name cannot be blank.</source>
        <translation>O nome do curso não pode ficar em branco.</translation>
    </message>
    <message numerus="yes">
        <source>Course name is too long (max %n characters).</source>
        <translation>
            <numerusform>O nome do curso é longo demais (máx. %n caractere).</numerusform>
            <numerusform>O nome do curso é longo demais (máx. %n caracteres).</numerusform>
        </translation>
    </message>
    <message>
        <source>Course already exists.</source>
        <translation>O curso já existe.</translation>
    </message>
    <message>
        <source>Unable to create course folder.</source>
        <translation>Não foi possível criar a pasta do curso.</translation>
    </message>
    <message>
        <source>Unable to create course folder structure.</source>
        <translation>Não foi possível criar a estrutura de pastas do curso.</translation>
    </message>
    <message>
        <source>Create a New Course</source>
        <translation>Criar um novo curso</translation>
    </message>
    <message>
        <source>Course Name:</source>
        <translation>Nome do curso:</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Criar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>This name does not need to match the official course name in your LMS.
You can always change your Course Name later in Course Settings.</source>
        <translation>Este nome não precisa ser igual ao nome oficial do curso no seu LMS.
Você pode alterar o nome do curso depois, nas Configurações do curso.</translation>
    </message>
    <message>
        <source>Unable to save roster file.</source>
        <translation>Não foi possível salvar o arquivo da lista de alunos.</translation>
    </message>
    <message>
        <source>Unable to create course sub-folders.</source>
        <translation>Não foi possível criar as subpastas do curso.</translation>
    </message>
    <message>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
</context>
<context>
    <name>CsvProcessingThread</name>
    <message>
        <source>Your data has been converted successfully.</source>
        <translation>Seus dados foram convertidos com sucesso.</translation>
    </message>
</context>
<context>
    <name>FreqAlertMessage</name>
    <message>
        <source>Base Frequency</source>
        <translation>Frequência da base</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;Lucida Grande&apos;; font-size:15pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:8pt;&quot;&gt;  &lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt;&quot;&gt;Base frequency code is:&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt;&quot;&gt;                        &lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:72pt; font-weight:600; color:#00aaff;&quot;&gt;%1&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; color:#000000;&quot;&gt;  1. Press and hold your &lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; font-weight:600; color:#000000;&quot;&gt;POWER&lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; color:#000000;&quot;&gt; button&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; color:#000000;&quot;&gt;      down for 2 seconds.&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; color:#000000;&quot;&gt;  2. Press &lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; font-weight:600; color:#000000;&quot;&gt;%2&lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; color:#000000;&quot;&gt;, then &lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; font-weight:600; color:#000000;&quot;&gt;%3.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;Lucida Grande&apos;; font-size:15pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:8pt;&quot;&gt;  &lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt;&quot;&gt;O código de frequência da base é:&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt;&quot;&gt;                        &lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:72pt; font-weight:600; color:#00aaff;&quot;&gt;%1&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; color:#000000;&quot;&gt;  1. Mantenha pressionado o botão &lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; font-weight:600; color:#000000;&quot;&gt;POWER&lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; color:#000000;&quot;&gt;&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; color:#000000;&quot;&gt;      por 2 segundos.&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; color:#000000;&quot;&gt;  2. Pressione &lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; font-weight:600; color:#000000;&quot;&gt;%2&lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; color:#000000;&quot;&gt; e depois &lt;/span&gt;&lt;span style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:14pt; font-weight:600; color:#000000;&quot;&gt;%3.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>timer</source>
        <translation>cronômetro</translation>
    </message>
    <message>
        <source>Warn again on next question</source>
        <translation>Avisar novamente na próxima pergunta</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Auto-closes in</source>
        <translation>Fecha automaticamente em</translation>
    </message>
</context>
<context>
    <name>GeneralPage</name>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Course Name:</source>
        <translation>Nome do curso:</translation>
    </message>
    <message>
        <source>Course name</source>
        <translation>Nome do curso</translation>
    </message>
    <message>
        <source>Warning label for course edit</source>
        <translation>Aviso sobre a edição do curso</translation>
    </message>
    <message>
        <source>Instructor Remote ID:</source>
        <translation>ID do controle do professor:</translation>
    </message>
    <message>
        <source>Eight character code on the back of remote</source>
        <translation>Código de oito caracteres no verso do controle</translation>
    </message>
    <message>
        <source>This is not a valid remote ID</source>
        <translation>Este não é um ID de controle válido</translation>
    </message>
    <message>
        <source>Welcome Message:</source>
        <translation>Mensagem de boas-vindas:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Displayed on student Tallyo remotes on power up&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Exibida nos controles Tallyo dos alunos ao ligar&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Frequency code</source>
        <translation>Código de frequência</translation>
    </message>
    <message>
        <source>Subfrequency Code 1:</source>
        <translation>Código de subfrequência 1:</translation>
    </message>
    <message>
        <source>frequency related label</source>
        <translation>informação de frequência</translation>
    </message>
    <message>
        <source>Subfrequency Code 2:</source>
        <translation>Código de subfrequência 2:</translation>
    </message>
    <message>
        <source>Show frequency alert message:</source>
        <translation>Mostrar a mensagem de alerta de frequência:</translation>
    </message>
    <message>
        <source>until manually closed</source>
        <translation>até ser fechada manualmente</translation>
    </message>
    <message>
        <source>for 30 seconds</source>
        <translation>por 30 segundos</translation>
    </message>
    <message>
        <source>for 15 seconds</source>
        <translation>por 15 segundos</translation>
    </message>
    <message>
        <source>for 5 seconds</source>
        <translation>por 5 segundos</translation>
    </message>
    <message>
        <source>not at all</source>
        <translation>nunca</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>Choose Language:</source>
        <translation>Escolher idioma:</translation>
    </message>
    <message>
        <source>Show language selection at start-up</source>
        <translation>Mostrar a seleção de idioma ao iniciar</translation>
    </message>
    <message>
        <source>Prevent App Nap</source>
        <translation>Impedir o App Nap</translation>
    </message>
    <message>
        <source>This is an invalid Remote ID.
Please enter a valid Remote ID or leave this field blank.</source>
        <translation>Este ID de controle é inválido.
Digite um ID de controle válido ou deixe este campo em branco.</translation>
    </message>
    <message>
        <source>Course name cannot be empty</source>
        <translation>O nome do curso não pode ficar vazio</translation>
    </message>
    <message>
        <source>The course already exists</source>
        <translation>O curso já existe</translation>
    </message>
    <message>
        <source>Error renaming course</source>
        <translation>Erro ao renomear o curso</translation>
    </message>
    <message>
        <source>Course successfully renamed</source>
        <translation>Curso renomeado com sucesso</translation>
    </message>
    <message>
        <source>Plug the base in ...</source>
        <translation>Conecte a base ...</translation>
    </message>
    <message>
        <source>Checking for nearby bases ...</source>
        <translation>Procurando bases próximas ...</translation>
    </message>
    <message>
        <source>Selected frequency works properly</source>
        <translation>A frequência selecionada funciona corretamente</translation>
    </message>
    <message>
        <source>Warning: this frequency is used by another device.
 Please change sub-frequencies</source>
        <translation>Aviso: esta frequência é usada por outro dispositivo.
 Altere as subfrequências</translation>
    </message>
</context>
<context>
    <name>LCDScreenMessage</name>
    <message>
        <source>No votes</source>
        <translation>Sem votos</translation>
    </message>
    <message>
        <source>%2 %1%</source>
        <translation>%2 %1%</translation>
    </message>
    <message>
        <source>%2 %1</source>
        <translation>%2 %1</translation>
    </message>
</context>
<context>
    <name>LMSManagement</name>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>The roster &lt;b&gt;%1&lt;/b&gt; was not found. Your course roster will not appear in the Gradebook until the roster file is saved in your Course folder.</source>
        <translation>A lista de alunos &lt;b&gt;%1&lt;/b&gt; não foi encontrada. A lista do seu curso não aparecerá no diário de notas até que o arquivo da lista seja salvo na pasta do curso.</translation>
    </message>
</context>
<context>
    <name>LeftBar</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Minimize toolbar</source>
        <translation>Minimizar a barra de ferramentas</translation>
    </message>
    <message>
        <source>Close toolbar</source>
        <translation>Fechar a barra de ferramentas</translation>
    </message>
    <message>
        <source>Maximize toolbar</source>
        <translation>Maximizar a barra de ferramentas</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Resume Session</source>
        <translation>Retomar sessão</translation>
    </message>
    <message>
        <source>Open Gradebook</source>
        <translation>Abrir o diário de notas</translation>
    </message>
    <message>
        <source>Select a Course</source>
        <translation>Selecione um curso</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Create a new course.</source>
        <translation>Criar um novo curso.</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Tallyo Cloud/Nimbo disabled</source>
        <translation>Tallyo Cloud/Nimbo desativado</translation>
    </message>
    <message>
        <source>Clicker response enabled</source>
        <translation>Respostas por controle ativadas</translation>
    </message>
    <message>
        <source>Session Statistics</source>
        <translation>Estatísticas da sessão</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>Course</source>
        <translation>Curso</translation>
    </message>
    <message>
        <source>Session</source>
        <translation>Sessão</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Self-Paced</source>
        <translation>Ritmo próprio</translation>
    </message>
    <message>
        <source>Delete Course</source>
        <translation>Excluir curso</translation>
    </message>
    <message>
        <source>Delete the selected course.</source>
        <translation>Excluir o curso selecionado.</translation>
    </message>
    <message>
        <source>Start New Session</source>
        <translation>Iniciar nova sessão</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>About Tallyo</source>
        <translation>Sobre o Tallyo</translation>
    </message>
    <message>
        <source>Check for Update</source>
        <translation>Verificar atualizações</translation>
    </message>
    <message>
        <source>Tallyo Classic Help</source>
        <translation>Ajuda do Tallyo Classic</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>Guia do usuário</translation>
    </message>
    <message>
        <source>Video Tutorials</source>
        <translation>Tutoriais em vídeo</translation>
    </message>
    <message>
        <source>Customer Support</source>
        <translation>Suporte ao cliente</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Estatísticas</translation>
    </message>
    <message>
        <source>Start Self-Paced Session</source>
        <translation>Iniciar sessão em ritmo próprio</translation>
    </message>
    <message>
        <source>New Answer Key</source>
        <translation>Novo gabarito</translation>
    </message>
    <message>
        <source>Open Answer Key</source>
        <translation>Abrir gabarito</translation>
    </message>
    <message>
        <source>The frequencies you are using are in conflict with another nearby base.</source>
        <translation>As frequências que você está usando estão em conflito com outra base próxima.</translation>
    </message>
    <message>
        <source>Do you want to change them?</source>
        <translation>Deseja alterá-las?</translation>
    </message>
    <message>
        <source>Change Frequencies</source>
        <translation>Alterar frequências</translation>
    </message>
    <message>
        <source>Are you sure you want to delete</source>
        <translation>Tem certeza de que deseja excluir</translation>
    </message>
    <message>
        <source>All student data for this course will be deleted if you delete the course.</source>
        <translation>Todos os dados dos alunos deste curso serão excluídos se você excluir o curso.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The course cannot be deleted from Tallyo because Tallyo cannot communicate with NIMBO. Please check your internet connection and try again.</source>
        <translation>O curso não pode ser excluído do Tallyo porque o Tallyo não consegue se comunicar com o NIMBO. Verifique sua conexão com a internet e tente novamente.</translation>
    </message>
    <message>
        <source>Unable to Delete Course
Course could not be deleted because Tallyo Vu could not be disabled. Please check your network settings and try again.</source>
        <translation>Não foi possível excluir o curso
O curso não pôde ser excluído porque não foi possível desativar o Tallyo Vu. Verifique suas configurações de rede e tente novamente.</translation>
    </message>
    <message>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <source>Unable to delete (move to internal trash) course folder.</source>
        <translation>Não foi possível excluir (mover para a lixeira interna) a pasta do curso.</translation>
    </message>
    <message>
        <source>You are using data from an older version of Tallyo. Tallyo needs to format this data from CSV to XML.</source>
        <translation>Você está usando dados de uma versão anterior do Tallyo. O Tallyo precisa converter esses dados de CSV para XML.</translation>
    </message>
    <message>
        <source>If you do not have a copy of your CSV data files, it is advised you click &quot;Stop and Close&quot; below and </source>
        <translation>Se você não tiver uma cópia dos seus arquivos de dados CSV, recomendamos clicar em &quot;Parar e fechar&quot; abaixo e </translation>
    </message>
    <message>
        <source>save a copy of your data files for use in older versions of Tallyo.</source>
        <translation>salvar uma cópia dos seus arquivos de dados para uso em versões anteriores do Tallyo.</translation>
    </message>
    <message>
        <source>To proceed, click &quot;Convert Files&quot; to convert your data files for use with the latest version of Tallyo.</source>
        <translation>Para continuar, clique em &quot;Converter arquivos&quot; para converter seus arquivos de dados para uso com a versão mais recente do Tallyo.</translation>
    </message>
    <message>
        <source>Convert Files</source>
        <translation>Converter arquivos</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Parar e fechar</translation>
    </message>
    <message>
        <source>Your data has been converted successfully.</source>
        <translation>Seus dados foram convertidos com sucesso.</translation>
    </message>
    <message>
        <source>Your data conversion was not successful. Please try again. If you are still experiencing difficulty, please visit </source>
        <translation>A conversão dos seus dados não foi concluída. Tente novamente. Se a dificuldade continuar, visite </translation>
    </message>
    <message>
        <source> for assistance.</source>
        <translation> para obter ajuda.</translation>
    </message>
    <message>
        <source>Cannot resume session</source>
        <translation>Não é possível retomar a sessão</translation>
    </message>
    <message>
        <source>The last session was a Self-Paced Polling session and cannot be resumed.</source>
        <translation>A última sessão foi uma sessão de votação em ritmo próprio e não pode ser retomada.</translation>
    </message>
    <message>
        <source>Unable to find a Resume session file.
A new session will be used.

 </source>
        <translation>Não foi encontrado um arquivo de sessão para retomar.
Uma nova sessão será usada.

 </translation>
    </message>
    <message>
        <source>Sqllite files (*.sqlite);;Self-Paced Polling files (*.spp)</source>
        <translation>Arquivos SQLite (*.sqlite);;Arquivos de votação em ritmo próprio (*.spp)</translation>
    </message>
    <message>
        <source>UserGuide.pdf</source>
        <comment>User guide filename</comment>
        <translation>UserGuide.pdf</translation>
    </message>
    <message>
        <source>Tallyo Nimbo (mobile) enabled</source>
        <translation>Tallyo Nimbo (celular) ativado</translation>
    </message>
    <message>
        <source>Tallyo Nimbo (mobile) disabled</source>
        <translation>Tallyo Nimbo (celular) desativado</translation>
    </message>
    <message>
        <source>Tallyo Vu (mobile) enabled</source>
        <translation>Tallyo Vu (celular) ativado</translation>
    </message>
    <message>
        <source>Tallyo Vu (mobile) disabled</source>
        <translation>Tallyo Vu (celular) desativado</translation>
    </message>
    <message>
        <source>Self-Paced Polling</source>
        <translation>Votação em ritmo próprio</translation>
    </message>
    <message>
        <source>The connected base station cannot run self-paced quizzes. Self-paced polling needs the older-generation USB base; nothing was started.</source>
        <translation>A base conectada não executa questionários em ritmo próprio. A votação em ritmo próprio exige a base USB da geração anterior; nada foi iniciado.</translation>
    </message>
    <message>
        <source>Clicker responses enabled</source>
        <translation>Respostas por controle ativadas</translation>
    </message>
    <message>
        <source>Please connect a base to enable clicker responses</source>
        <translation>Conecte uma base para ativar as respostas por controle</translation>
    </message>
    <message>
        <source>Welcome, </source>
        <translation>Bem-vindo(a), </translation>
    </message>
</context>
<context>
    <name>PollingPage</name>
    <message>
        <source>Customize toolbar</source>
        <translation>Personalizar a barra de ferramentas</translation>
    </message>
    <message>
        <source>Toolbar size:</source>
        <translation>Tamanho da barra de ferramentas:</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Pequena</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>The toolbar remembers its last location on the screen.</source>
        <translation>A barra de ferramentas lembra a sua última posição na tela.</translation>
    </message>
    <message>
        <source>Reset location</source>
        <translation>Redefinir posição</translation>
    </message>
    <message>
        <source>Polling timer</source>
        <translation>Cronômetro da votação</translation>
    </message>
    <message>
        <source>Count up from 0 seconds</source>
        <translation>Contar a partir de 0 segundos</translation>
    </message>
    <message>
        <source>Polling does not end until manually stopped.</source>
        <translation>A votação só termina quando for parada manualmente.</translation>
    </message>
    <message>
        <source>Count down from </source>
        <translation>Contagem regressiva de </translation>
    </message>
    <message>
        <source>00:15</source>
        <translation>00:15</translation>
    </message>
    <message>
        <source>00:30</source>
        <translation>00:30</translation>
    </message>
    <message>
        <source>00:45</source>
        <translation>00:45</translation>
    </message>
    <message>
        <source>01:00</source>
        <translation>01:00</translation>
    </message>
    <message>
        <source>01:15</source>
        <translation>01:15</translation>
    </message>
    <message>
        <source>01:30</source>
        <translation>01:30</translation>
    </message>
    <message>
        <source>01:45</source>
        <translation>01:45</translation>
    </message>
    <message>
        <source>02:00</source>
        <translation>02:00</translation>
    </message>
    <message>
        <source>02:15</source>
        <translation>02:15</translation>
    </message>
    <message>
        <source>02:30</source>
        <translation>02:30</translation>
    </message>
    <message>
        <source>02:45</source>
        <translation>02:45</translation>
    </message>
    <message>
        <source>03:00</source>
        <translation>03:00</translation>
    </message>
    <message>
        <source>03:15</source>
        <translation>03:15</translation>
    </message>
    <message>
        <source>03:30</source>
        <translation>03:30</translation>
    </message>
    <message>
        <source>03:45</source>
        <translation>03:45</translation>
    </message>
    <message>
        <source>04:00</source>
        <translation>04:00</translation>
    </message>
    <message>
        <source>  (min:sec)</source>
        <translation>  (min:seg)</translation>
    </message>
    <message>
        <source>Polling ends automatically when time expires or when manually stopped.</source>
        <translation>A votação termina automaticamente quando o tempo acaba ou quando for parada manualmente.</translation>
    </message>
    <message>
        <source>This is not a valid count-down time.
Please enter a time from 00:01 to 99:59 (min:sec).</source>
        <translation>Este não é um tempo de contagem regressiva válido.
Digite um tempo de 00:01 a 99:59 (min:seg).</translation>
    </message>
</context>
<context>
    <name>PollingStoppedStateWidget</name>
    <message>
        <source>Polling stopped</source>
        <translation>Votação encerrada</translation>
    </message>
</context>
<context>
    <name>PollingVoteStateWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>00:00</source>
        <translation>00:00</translation>
    </message>
    <message>
        <source>Number of received votes for this session</source>
        <translation>Número de votos recebidos nesta sessão</translation>
    </message>
    <message>
        <source>9999</source>
        <translation>9999</translation>
    </message>
    <message>
        <source>Add time to timer</source>
        <translation>Adicionar tempo ao cronômetro</translation>
    </message>
    <message>
        <source>Increase vote polling duration</source>
        <translation>Aumentar a duração da votação</translation>
    </message>
    <message>
        <source>Subtract time to timer</source>
        <translation>Tirar tempo do cronômetro</translation>
    </message>
    <message>
        <source>Decrease vote polling duration</source>
        <translation>Diminuir a duração da votação</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Tallyo is already running. 
Only one instance of Tallyo can run at a time.</source>
        <translation>O Tallyo já está em execução. 
Somente uma instância do Tallyo pode ser executada por vez.</translation>
    </message>
    <message>
        <source>An Internal error has occurred. 
Not able to check if multiple instance are used</source>
        <translation>Ocorreu um erro interno. 
Não foi possível verificar se há várias instâncias em uso</translation>
    </message>
</context>
<context>
    <name>ResultsPage</name>
    <message>
        <source>Changes to Results settings do not apply to sessions you’ve held in the past.</source>
        <translation>As alterações nas configurações de resultados não se aplicam às sessões já realizadas.</translation>
    </message>
    <message>
        <source>Multiple choice results</source>
        <translation>Resultados de múltipla escolha</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colorido</translation>
    </message>
    <message>
        <source>Monochrome</source>
        <translation>Monocromático</translation>
    </message>
    <message>
        <source>Numeric results</source>
        <translation>Resultados numéricos</translation>
    </message>
    <message>
        <source>Bar chart</source>
        <translation>Gráfico de barras</translation>
    </message>
    <message>
        <source>Number of significant figures:</source>
        <translation>Número de algarismos significativos:</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>Histograms</source>
        <translation>Histogramas</translation>
    </message>
    <message>
        <source>Number of bins:</source>
        <translation>Número de intervalos:</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>Show mean and standard deviation</source>
        <translation>Mostrar média e desvio padrão</translation>
    </message>
    <message>
        <source>Sort responses by most popular</source>
        <translation>Ordenar as respostas pelas mais votadas</translation>
    </message>
    <message>
        <source>Sort responses in numeric order</source>
        <translation>Ordenar as respostas em ordem numérica</translation>
    </message>
    <message>
        <source>Short answer results</source>
        <translation>Resultados de respostas curtas</translation>
    </message>
    <message>
        <source>Number of significant characters:</source>
        <translation>Número de caracteres significativos:</translation>
    </message>
    <message>
        <source>11</source>
        <translation>11</translation>
    </message>
    <message>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <source>13</source>
        <translation>13</translation>
    </message>
    <message>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
    <message>
        <source>Results display</source>
        <translation>Exibição dos resultados</translation>
    </message>
    <message>
        <source>Only display results from registered remotes</source>
        <translation>Exibir somente os resultados de controles registrados</translation>
    </message>
    <message>
        <source>  (affects results chart only)</source>
        <translation>  (afeta somente o gráfico de resultados)</translation>
    </message>
</context>
<context>
    <name>ScoringPage</name>
    <message>
        <source>Changes to Scoring settings do not apply to sessions you’ve held in the past. You can make scoring adjustments to past sessions in the Gradebook.</source>
        <translation>As alterações nas configurações de pontuação não se aplicam às sessões já realizadas. Você pode ajustar a pontuação de sessões anteriores no diário de notas.</translation>
    </message>
    <message>
        <source>Participation points</source>
        <translation>Pontos de participação</translation>
    </message>
    <message>
        <source>Session participation points:</source>
        <translation>Pontos de participação na sessão:</translation>
    </message>
    <message>
        <source>Points are awarded all-or-nothing for the session.</source>
        <translation>Os pontos da sessão são concedidos integralmente ou não são concedidos.</translation>
    </message>
    <message>
        <source>To earn participation points students must respond to:</source>
        <translation>Para ganhar pontos de participação, os alunos devem responder a:</translation>
    </message>
    <message>
        <source>100% of questions</source>
        <translation>100% das perguntas</translation>
    </message>
    <message>
        <source>all but one question</source>
        <translation>todas as perguntas menos uma</translation>
    </message>
    <message>
        <source>at least 75% of the questions</source>
        <translation>pelo menos 75% das perguntas</translation>
    </message>
    <message>
        <source>at least 50% of the questions</source>
        <translation>pelo menos 50% das perguntas</translation>
    </message>
    <message>
        <source>at least one question</source>
        <translation>pelo menos uma pergunta</translation>
    </message>
    <message>
        <source>Performance points</source>
        <translation>Pontos de desempenho</translation>
    </message>
    <message>
        <source>Points for correct response:</source>
        <translation>Pontos por resposta correta:</translation>
    </message>
    <message>
        <source>]</source>
        <translation>]</translation>
    </message>
    <message>
        <source>Each question is worth the total of the point values.</source>
        <translation>Cada pergunta vale a soma desses pontos.</translation>
    </message>
    <message>
        <source>Points for responding:</source>
        <translation>Pontos por responder:</translation>
    </message>
    <message>
        <source>Limit the total performance points earned in a session to a maximum of:</source>
        <translation>Limitar o total de pontos de desempenho de uma sessão a no máximo:</translation>
    </message>
    <message>
        <source>This is not a valid number of points.
Please enter a number from 0 to 1000 (from 1 to 1000 for the maximum) with at most two decimals.</source>
        <translation>Este não é um número de pontos válido.
Digite um número de 0 a 1000 (de 1 a 1000 para o máximo) com no máximo duas casas decimais.</translation>
    </message>
</context>
<context>
    <name>Screenshot</name>
    <message>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <source>Unable to save screenshot.</source>
        <translation>Não foi possível salvar a captura de tela.</translation>
    </message>
</context>
<context>
    <name>SelectLanguage</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Select Language:</source>
        <translation>Selecione o idioma:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>SessionStatistics</name>
    <message>
        <source>Session Statistics</source>
        <translation>Estatísticas da sessão</translation>
    </message>
    <message>
        <source>Select a Session</source>
        <translation>Selecione uma sessão</translation>
    </message>
    <message>
        <source>Session Name</source>
        <translation>Nome da sessão</translation>
    </message>
    <message>
        <source>Total Losses of Votes</source>
        <translation>Total de votos perdidos</translation>
    </message>
    <message>
        <source>Vote Lost Between Sequence Numbers</source>
        <translation>Votos perdidos entre os números de sequência</translation>
    </message>
    <message>
        <source>Total Counted Votes</source>
        <translation>Total de votos contados</translation>
    </message>
    <message>
        <source>Total Received Votes</source>
        <translation>Total de votos recebidos</translation>
    </message>
    <message>
        <source>Session Received Vote History File</source>
        <translation>Arquivo de histórico dos votos recebidos na sessão</translation>
    </message>
    <message>
        <source>Total Received Votes after Polling Stopped</source>
        <translation>Total de votos recebidos após o fim da votação</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Course Settings</source>
        <translation>Configurações do curso</translation>
    </message>
    <message>
        <source>Warning: the course is not set yet. These settings will be stored only for this session.</source>
        <translation>Aviso: o curso ainda não foi definido. Estas configurações serão mantidas somente nesta sessão.</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra de ferramentas</translation>
    </message>
    <message>
        <source>Scoring</source>
        <translation>Pontuação</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Resultados</translation>
    </message>
    <message>
        <source>Base Display</source>
        <translation>Visor da base</translation>
    </message>
    <message>
        <source>The course settings could not be saved.</source>
        <translation>Não foi possível salvar as configurações do curso.</translation>
    </message>
    <message>
        <source>Check that the folder %1 exists and can be written to, then save again.</source>
        <translation>Verifique se a pasta %1 existe e permite gravação e salve novamente.</translation>
    </message>
</context>
<context>
    <name>StateCheckingBase</name>
    <message>
        <source>Base Firmware May Require Update</source>
        <translation>O firmware da base pode precisar de atualização</translation>
    </message>
    <message>
        <source>Try unplugging and plugging your base back in and try again. If you continue to see this message, you must update your firmware. Download the firmware updater from</source>
        <translation>Desconecte e conecte novamente a sua base e tente de novo. Se esta mensagem continuar aparecendo, você precisa atualizar o firmware. Baixe o atualizador de firmware em</translation>
    </message>
    <message>
        <source>or contact your school admin for assistance.</source>
        <translation>ou peça ajuda ao administrador da sua instituição.</translation>
    </message>
    <message>
        <source>Base Firmware Update Required</source>
        <translation>Atualização do firmware da base necessária</translation>
    </message>
    <message>
        <source>You must update your base firmware to run an Tallyo session. Visit the</source>
        <translation>Você precisa atualizar o firmware da base para realizar uma sessão do Tallyo. Visite o</translation>
    </message>
    <message>
        <source>website to download the firmware updater utility or contact your school admin for assistance.</source>
        <translation>site para baixar o utilitário de atualização de firmware ou peça ajuda ao administrador da sua instituição.</translation>
    </message>
    <message>
        <source>Tallyo Vu Network Connection Error</source>
        <translation>Erro de conexão de rede do Tallyo Vu</translation>
    </message>
    <message>
        <source>There was an error connecting to the network. If you continue, Tallyo Vu will be temporarily disabled for the session and only students with physical clickers may vote.</source>
        <translation>Ocorreu um erro ao conectar à rede. Se você continuar, o Tallyo Vu ficará temporariamente desativado nesta sessão e somente alunos com controles físicos poderão votar.</translation>
    </message>
    <message>
        <source>Disable and Continue</source>
        <translation>Desativar e continuar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Tallyo Vu Session Error</source>
        <translation>Erro de sessão do Tallyo Vu</translation>
    </message>
    <message>
        <source>There was an error initiating an Tallyo Vu session. Verify your Tallyo Vu settings or temporarily disable Tallyo Vu and continue with the session. If you continue, only students with physical clickers may vote.</source>
        <translation>Ocorreu um erro ao iniciar uma sessão do Tallyo Vu. Verifique suas configurações do Tallyo Vu ou desative-o temporariamente e continue a sessão. Se você continuar, somente alunos com controles físicos poderão votar.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Network Connection Error</source>
        <translation>Erro de conexão de rede</translation>
    </message>
    <message>
        <source>There was an error connecting to the network. If you continue, NIMBO Polling will be temporarily disabled for the session and only students with physical clickers may vote.</source>
        <translation>Ocorreu um erro ao conectar à rede. Se você continuar, a votação NIMBO ficará temporariamente desativada nesta sessão e somente alunos com controles físicos poderão votar.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
</context>
<context>
    <name>StatePollingStopped</name>
    <message>
        <source>Tallyo Vu Network Connection Error</source>
        <translation>Erro de conexão de rede do Tallyo Vu</translation>
    </message>
    <message>
        <source>A network connection error occurred during polling for this question and some Tallyo Vu votes may have been lost. Check your connection and re-poll this question if you have students using Tallyo Vu.</source>
        <translation>Ocorreu um erro de conexão de rede durante a votação desta pergunta e alguns votos do Tallyo Vu podem ter sido perdidos. Verifique sua conexão e repita a votação desta pergunta se houver alunos usando o Tallyo Vu.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>StatePollingVotes</name>
    <message>
        <source>Once ended, a Self-Paced Polling session cannot be resumed. Do you want to end this session?</source>
        <translation>Depois de encerrada, uma sessão de votação em ritmo próprio não pode ser retomada. Deseja encerrar esta sessão?</translation>
    </message>
    <message>
        <source>Show the progress window after the session has ended.</source>
        <translation>Mostrar a janela de progresso depois que a sessão terminar.</translation>
    </message>
    <message>
        <source>Self-Paced Polling</source>
        <translation>Votação em ritmo próprio</translation>
    </message>
</context>
<context>
    <name>StateToolBarShown</name>
    <message>
        <source>NIMBO Polling Error</source>
        <translation>Erro na votação NIMBO</translation>
    </message>
    <message>
        <source>This course has ended. Please change the end date to use NIMBO Polling for this course.</source>
        <translation>Este curso foi encerrado. Altere a data de término para usar a votação NIMBO neste curso.</translation>
    </message>
    <message>
        <source>NIMBO Polling Error(%1)</source>
        <translation>Erro na votação NIMBO(%1)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>StatusWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Status of the application and base</source>
        <translation>Status do aplicativo e da base</translation>
    </message>
    <message>
        <source>Base not connected</source>
        <translation>Base não conectada</translation>
    </message>
    <message>
        <source>Initializing</source>
        <translation>Inicializando</translation>
    </message>
</context>
<context>
    <name>TallyoLite</name>
    <message>
        <source>Tallyo</source>
        <translation>Tallyo</translation>
    </message>
    <message>
        <source>TallyoLite main Toolbar</source>
        <translation>Barra de ferramentas principal do TallyoLite</translation>
    </message>
    <message>
        <source>Scanning frequency ...</source>
        <translation>Verificando a frequência ...</translation>
    </message>
    <message>
        <source>Searching for a base...</source>
        <translation>Procurando uma base...</translation>
    </message>
    <message>
        <source>Base found. Connecting...</source>
        <translation>Base encontrada. Conectando...</translation>
    </message>
    <message>
        <source>Roll call</source>
        <translation>Chamada</translation>
    </message>
    <message>
        <source>Closing ...</source>
        <translation>Fechando ...</translation>
    </message>
</context>
<context>
    <name>TallyoVariables</name>
    <message>
        <source>Tallyo Classic</source>
        <translation>Tallyo Classic</translation>
    </message>
    <message>
        <source>Tallyo Vu</source>
        <translation>Tallyo Vu</translation>
    </message>
    <message>
        <source>Scorvel</source>
        <translation>Scorvel</translation>
    </message>
    <message>
        <source>www.halvorn.com</source>
        <translation>www.halvorn.com</translation>
    </message>
    <message>
        <source>http://%1</source>
        <translation>http://%1</translation>
    </message>
</context>
<context>
    <name>UrlOpener</name>
    <message>
        <source>The file could not be opened:
%1

No program to open it was found on this computer.</source>
        <translation>Não foi possível abrir o arquivo:
%1

Nenhum programa para abri-lo foi encontrado neste computador.</translation>
    </message>
    <message>
        <source>The address could not be opened:
%1

No web browser was found on this computer; please open the address in one yourself.</source>
        <translation>Não foi possível abrir o endereço:
%1

Nenhum navegador foi encontrado neste computador; abra o endereço em um navegador você mesmo.</translation>
    </message>
</context>
<context>
    <name>VoteConstantsQt</name>
    <message>
        <source>Multiple
Choice</source>
        <translation>Múltipla
escolha</translation>
    </message>
    <message>
        <source>Short
Answer</source>
        <translation>Resposta
curta</translation>
    </message>
    <message>
        <source>Numeric</source>
        <translation>Numérica</translation>
    </message>
    <message>
        <source>Long
Answer</source>
        <translation>Resposta
longa</translation>
    </message>
    <message>
        <source>Self-Paced
Polling</source>
        <translation>Votação em
ritmo próprio</translation>
    </message>
</context>
<context>
    <name>VoteControlWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Start and stop vote polling</source>
        <translation>Iniciar e parar a votação</translation>
    </message>
    <message>
        <source>Start and stop vote polling button</source>
        <translation>Botão de iniciar e parar a votação</translation>
    </message>
    <message>
        <source>Switch on/off the display of histogram window</source>
        <translation>Ligar/desligar a exibição da janela de histograma</translation>
    </message>
    <message>
        <source>Show or hide histogram window</source>
        <translation>Mostrar ou ocultar a janela de histograma</translation>
    </message>
    <message>
        <source>Show or hide the vote histograms</source>
        <translation>Mostrar ou ocultar os histogramas de votos</translation>
    </message>
    <message>
        <source>AP mode</source>
        <translation>Modo AP</translation>
    </message>
    <message>
        <source>View toolbar options</source>
        <translation>Ver as opções da barra de ferramentas</translation>
    </message>
</context>
<context>
    <name>VoteSessionStackExporter</name>
    <message>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <source>&lt;div&gt;Unable to save session data.&lt;/div&gt;&lt;div&gt;Chances are that:&lt;ul&gt;&lt;li&gt;you do not have permission to write to the disk,&lt;/li&gt;&lt;li&gt;the disk is full,&lt;/li&gt;&lt;li&gt;or the file is in use by another application.&lt;/li&gt;&lt;/ul&gt;&lt;/div&gt;&lt;div&gt;File: %1&lt;/div&gt;&lt;br /&gt;&lt;div&gt;Please change your tallyo folder location or check with your system administrator.&lt;/div&gt;&lt;br /&gt;&lt;div&gt;Tallyo must now close.&lt;/div&gt;&lt;br /&gt;</source>
        <translation>&lt;div&gt;Não foi possível salvar os dados da sessão.&lt;/div&gt;&lt;div&gt;Provavelmente:&lt;ul&gt;&lt;li&gt;você não tem permissão para gravar no disco,&lt;/li&gt;&lt;li&gt;o disco está cheio,&lt;/li&gt;&lt;li&gt;ou o arquivo está sendo usado por outro aplicativo.&lt;/li&gt;&lt;/ul&gt;&lt;/div&gt;&lt;div&gt;Arquivo: %1&lt;/div&gt;&lt;br /&gt;&lt;div&gt;Altere o local da sua pasta do tallyo ou consulte o administrador do sistema.&lt;/div&gt;&lt;br /&gt;&lt;div&gt;O Tallyo precisa ser fechado agora.&lt;/div&gt;&lt;br /&gt;</translation>
    </message>
</context>
</TS>
