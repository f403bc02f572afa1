<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>10</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>00:30</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>00:45</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>01:00</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>01:15</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>01:30</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>01:45</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>02:00</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>02:15</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>02:30</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>02:45</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>03:00</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>03:15</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>03:30</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>03:45</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>04:00</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>7</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>8</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>10</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>12</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>13</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>14</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>15</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>16</source>
        <translation type="unfinished" />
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
        <translation>As alterações nas configurações de pontuação não se aplicam às sessões já realizadas. Você pode ajustar a pontuação de sessões anteriores no Gradebook.</translation>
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
        <translation type="unfinished" />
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
</TS>