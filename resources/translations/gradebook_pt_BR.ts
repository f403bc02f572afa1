<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>ExportSessionData</name>
    <message>
        <location filename="../../src/gradebook/window/exportsessiondata.cpp" line="52"/>
        <source>Save Export File</source>
        <translation>Salvar arquivo de exportação</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/exportsessiondata.cpp" line="52"/>
        <source>Csv Files (*.csv)</source>
        <translation>Arquivos CSV (*.csv)</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/exportsessiondata.cpp" line="60"/>
        <location filename="../../src/gradebook/window/exportsessiondata.cpp" line="120"/>
        <location filename="../../src/gradebook/window/exportsessiondata.cpp" line="157"/>
        <location filename="../../src/gradebook/window/exportsessiondata.cpp" line="194"/>
        <source>Export Session Data</source>
        <translation>Exportar dados da sessão</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/exportsessiondata.cpp" line="60"/>
        <source>Select session(s) to export.</source>
        <translation>Selecione a(s) sessão(ões) para exportar.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/exportsessiondata.cpp" line="120"/>
        <source>No session data to export</source>
        <translation>Não há dados de sessão para exportar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/exportsessiondata.cpp" line="149"/>
        <source>File %1 not found</source>
        <translation>Arquivo %1 não encontrado</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/exportsessiondata.cpp" line="157"/>
        <source>No session selected to export</source>
        <translation>Nenhuma sessão selecionada para exportar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/exportsessiondata.cpp" line="195"/>
        <source>The export file %1 could not be written.</source>
        <translation>Não foi possível gravar o arquivo de exportação %1.</translation>
    </message>
</context>
<context>
    <name>GradebookWindow</name>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="64"/>
        <location filename="../../src/gradebook/window/gradebookwindowcells.cpp" line="130"/>
        <source>Unknown NIMBO User</source>
        <translation>Usuário NIMBO desconhecido</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="65"/>
        <source>NIMBO</source>
        <translation>NIMBO</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="66"/>
        <location filename="../../src/gradebook/window/gradebookwindowcells.cpp" line="43"/>
        <source>Possible Points</source>
        <translation>Pontos possíveis</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="67"/>
        <location filename="../../src/gradebook/window/gradebookwindowcells.cpp" line="63"/>
        <source>Average Points</source>
        <translation>Média de pontos</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="68"/>
        <location filename="../../src/gradebook/window/gradebookwindowcells.cpp" line="90"/>
        <source>Average %</source>
        <translation>Média %</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="69"/>
        <source>There is no roster file present for the LMS selected in settings. Please check your settings to ensure you have selected the correct LMS. To manually import your roster, select Import Roster. Click OK to close this window.</source>
        <translation>Não há arquivo de lista de alunos para o LMS selecionado nas configurações. Verifique suas configurações para garantir que selecionou o LMS correto. Para importar sua lista manualmente, selecione Import Roster. Clique em OK para fechar esta janela.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="73"/>
        <source>Your course roster will not appear in the gradebook until you sync it from your LMS or get the correct file in your course folder.</source>
        <translation>A lista de alunos do curso não aparecerá no diário de notas até que você a sincronize a partir do seu LMS ou coloque o arquivo correto na pasta do curso.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="223"/>
        <source>MainWindow</source>
        <translation>Janela principal</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="224"/>
        <source>Open Gradebook</source>
        <translation>Abrir o diário de notas</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="225"/>
        <source>Delete Course</source>
        <translation>Excluir curso</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="226"/>
        <source>Start New Session</source>
        <translation>Iniciar nova sessão</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="227"/>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="228"/>
        <source>Resume Session</source>
        <translation>Retomar sessão</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="229"/>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="230"/>
        <source>Tallyo Help</source>
        <translation>Ajuda do Tallyo</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="231"/>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="232"/>
        <source>Check for Update</source>
        <translation>Verificar atualizações</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="233"/>
        <source>Loan Clicker</source>
        <translation>Emprestar controle</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="234"/>
        <source>Ctrl+L</source>
        <translation>Ctrl+L</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="235"/>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="236"/>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="379"/>
        <source>Course</source>
        <translation>Curso</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="237"/>
        <source>Session</source>
        <translation>Sessão</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="238"/>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="240"/>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="283"/>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="373"/>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="246"/>
        <source>Loading</source>
        <translation>Carregando</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="247"/>
        <source>Opening Gradebook</source>
        <translation>Abrindo o diário de notas</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="250"/>
        <source>Loading student data. Please wait.</source>
        <translation>Carregando dados dos alunos. Aguarde.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="325"/>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="326"/>
        <source>Gradebook Setup</source>
        <translation>Configuração do diário de notas</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="327"/>
        <source>Your Gradebook has not been set up yet. Do you want to set up your Gradebook now?</source>
        <translation>Seu diário de notas ainda não foi configurado. Deseja configurá-lo agora?</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="328"/>
        <source>Gradebook Settings</source>
        <translation>Configurações do diário de notas</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="379"/>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="379"/>
        <source>Average</source>
        <translation>Média</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="379"/>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="380"/>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="380"/>
        <source>Performance</source>
        <translation>Desempenho</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="380"/>
        <source>Participation</source>
        <translation>Participação</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/igradebookwindow.cpp" line="16"/>
        <source>Multiple Choice</source>
        <translation>Múltipla escolha</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/igradebookwindow.cpp" line="18"/>
        <source>Numeric</source>
        <translation>Numérica</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/igradebookwindow.cpp" line="20"/>
        <source>Short Answer</source>
        <translation>Resposta curta</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/igradebookwindow.cpp" line="22"/>
        <source>Long Answer</source>
        <translation>Resposta longa</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/igradebookwindow.cpp" line="24"/>
        <source>Self Paced Polling</source>
        <translation>Votação em ritmo próprio</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="457"/>
        <source>Empty roster file.</source>
        <translation>Arquivo de lista de alunos vazio.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="533"/>
        <source>https://%1/classroom-clicker-videos</source>
        <translation>https://%1/classroom-clicker-videos</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="538"/>
        <source>https://%1/Response-Technology-Support</source>
        <translation>https://%1/Response-Technology-Support</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="543"/>
        <source>https://%1/audience-response-system-downloads</source>
        <translation>https://%1/audience-response-system-downloads</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="551"/>
        <source>https://support.%1</source>
        <translation>https://support.%1</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="556"/>
        <source>UserGuide.pdf</source>
        <comment>User guide filename</comment>
        <translation>UserGuide.pdf</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="595"/>
        <source>Sync</source>
        <translation>Sincronizar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="595"/>
        <source>Sync web registrations.</source>
        <translation>Sincronizar registros da web.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="596"/>
        <source>Sync Roster</source>
        <translation>Sincronizar lista de alunos</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="596"/>
        <source>Sync roster.</source>
        <translation>Sincronizar lista de alunos.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="597"/>
        <source>Roster</source>
        <translation>Lista de alunos</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="597"/>
        <source>Import roster file.</source>
        <translation>Importar arquivo de lista de alunos.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="598"/>
        <source>Sync Scores</source>
        <translation>Sincronizar notas</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="598"/>
        <source>Sync scores.</source>
        <translation>Sincronizar notas.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="599"/>
        <source>Upload Scores</source>
        <translation>Enviar notas</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="599"/>
        <source>Upload Scores.</source>
        <translation>Enviar notas.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="600"/>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="600"/>
        <source>Change selected course settings.</source>
        <translation>Alterar as configurações do curso selecionado.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="601"/>
        <source>Reports</source>
        <translation>Relatórios</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="602"/>
        <source>Generate spreadsheet reports, choosing from a list of available summaries.</source>
        <translation>Gerar relatórios em planilha, escolhendo entre os resumos disponíveis.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="603"/>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindow.cpp" line="603"/>
        <source>Export session data to a CSV file.</source>
        <translation>Exportar dados da sessão para um arquivo CSV.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/gradebookwindowroster.cpp" line="140"/>
        <location filename="../../src/gradebook/window/gradebookwindowroster.cpp" line="141"/>
        <source>Roster File Not Found</source>
        <translation>Arquivo da lista de alunos não encontrado</translation>
    </message>
    <message>
        <source>Course
Average</source>
        <translation>Média
do curso</translation>
    </message>
    <message>
        <source>Course
Total</source>
        <translation>Total
do curso</translation>
    </message>
    <message>
        <source>Performance
Total</source>
        <translation>Total de
desempenho</translation>
    </message>
    <message>
        <source>Participation
Total</source>
        <translation>Total de
participação</translation>
    </message>
</context>
<context>
    <name>ListSessions</name>
    <message>
        <location filename="../../src/gradebook/window/listsessions.cpp" line="36"/>
        <location filename="../../src/gradebook/window/listsessions.cpp" line="70"/>
        <location filename="../../src/gradebook/window/listsessions.cpp" line="100"/>
        <source>Report Session Data</source>
        <translation>Dados da sessão para relatório</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/listsessions.cpp" line="36"/>
        <source>Select session(s) to report.</source>
        <translation>Selecione a(s) sessão(ões) para o relatório.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/listsessions.cpp" line="71"/>
        <source>No session data to report</source>
        <translation>Não há dados de sessão para o relatório</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/listsessions.cpp" line="101"/>
        <source>No session selected to report</source>
        <translation>Nenhuma sessão selecionada para o relatório</translation>
    </message>
</context>
<context>
    <name>MultipleClickersWarning</name>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="108"/>
        <source>https://support.%1</source>
        <translation>https://support.%1</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="113"/>
        <source>Duplicate Clicker Warning</source>
        <translation>Aviso de controles duplicados</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="114"/>
        <source>Warning! The student(s) below appear to be registered to multiple remotes used in the following session (also listed).</source>
        <translation>Atenção! O(s) aluno(s) abaixo parece(m) estar registrado(s) em vários controles usados na sessão a seguir (também listada).</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="116"/>
        <source>Often, this occurs when a student is inadvertently registered to the wrong clicker. </source>
        <translation>Isso costuma acontecer quando um aluno é registrado por engano no controle errado. </translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="117"/>
        <source>To resolve this problem, </source>
        <translation>Para resolver este problema, </translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="118"/>
        <source>1. Find the student from the main view of gradebook.</source>
        <translation>1. Encontre o aluno na visão principal do diário de notas.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="119"/>
        <source>2. Select the student&apos;s name to view all clickers registered to that student.</source>
        <translation>2. Selecione o nome do aluno para ver todos os controles registrados para ele.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="121"/>
        <source>3. Confirm the correct ID with the student, and remove the incorrect clicker ID.</source>
        <translation>3. Confirme o ID correto com o aluno e remova o ID de controle incorreto.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="125"/>
        <source>If you have questions or are unsure about how to proceed, contact </source>
        <translation>Se tiver dúvidas ou não souber como proceder, entre em contato com </translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="126"/>
        <source>support@%1</source>
        <translation>support@%1</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="127"/>
        <source> for additional assistance.</source>
        <translation> para obter mais ajuda.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="133"/>
        <source>Student ID</source>
        <translation>ID do aluno</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="133"/>
        <source>Clicker ID</source>
        <translation>ID do controle</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/multipleclickerswarning.cpp" line="133"/>
        <source>Session Name</source>
        <translation>Nome da sessão</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <location filename="../../src/gradebook/window/progress.cpp" line="50"/>
        <source>Progress Window</source>
        <translation>Janela de progresso</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/progress.cpp" line="51"/>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/progress.cpp" line="52"/>
        <source>Generating Report...</source>
        <translation>Gerando relatório...</translation>
    </message>
</context>
<context>
    <name>RosterImport</name>
    <message>
        <location filename="../../src/gradebook/window/rosterimport.cpp" line="73"/>
        <source>Import LMS Roster</source>
        <translation>Importar lista de alunos do LMS</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/rosterimport.cpp" line="74"/>
        <source>Select a LMS Roster file to import</source>
        <translation>Selecione um arquivo de lista de alunos do LMS para importar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/rosterimport.cpp" line="75"/>
        <source>Browse</source>
        <translation>Procurar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/rosterimport.cpp" line="76"/>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/rosterimport.cpp" line="103"/>
        <source>Text Files (*.txt)</source>
        <translation>Arquivos de texto (*.txt)</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/rosterimport.cpp" line="103"/>
        <source>Comma Seperated Files (*.csv)</source>
        <translation>Arquivos separados por vírgula (*.csv)</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/rosterimport.cpp" line="115"/>
        <source>Incorrect Roster File Format</source>
        <translation>Formato de arquivo de lista de alunos incorreto</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/rosterimport.cpp" line="116"/>
        <source>The roster file format chosen does not match the LMS selected in settings. Please check your file and try again.</source>
        <translation>O formato do arquivo de lista de alunos escolhido não corresponde ao LMS selecionado nas configurações. Verifique o arquivo e tente novamente.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/rosterimport.cpp" line="153"/>
        <source>No file selected</source>
        <translation>Nenhum arquivo selecionado</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/rosterimport.cpp" line="153"/>
        <source>Please select a valid roster file and try again.</source>
        <translation>Selecione um arquivo de lista de alunos válido e tente novamente.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/rosterimport.cpp" line="176"/>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/rosterimport.cpp" line="176"/>
        <source>Error copying file.</source>
        <translation>Erro ao copiar o arquivo.</translation>
    </message>
</context>
<context>
    <name>SessionCheckListForm</name>
    <message>
        <location filename="../../src/gradebook/window/sessionchecklistform.cpp" line="71"/>
        <source>File Format:</source>
        <translation>Formato do arquivo:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/sessionchecklistform.cpp" line="72"/>
        <location filename="../../src/gradebook/window/sessionchecklistform.cpp" line="101"/>
        <source>Session Title</source>
        <translation>Título da sessão</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/sessionchecklistform.cpp" line="72"/>
        <location filename="../../src/gradebook/window/sessionchecklistform.cpp" line="101"/>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/sessionchecklistform.cpp" line="73"/>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/sessionchecklistform.cpp" line="74"/>
        <source>Deselect All</source>
        <translation>Desmarcar tudo</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/sessionchecklistform.cpp" line="75"/>
        <source>Next</source>
        <translation>Avançar</translation>
    </message>
</context>
<context>
    <name>StudentDetails</name>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="139"/>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="235"/>
        <source>Student Details</source>
        <translation>Detalhes do aluno</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="140"/>
        <source>Student ID:</source>
        <translation>ID do aluno:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="141"/>
        <source>First Name:</source>
        <translation>Nome:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="142"/>
        <source>Last Name:</source>
        <translation>Sobrenome:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="143"/>
        <source>Email:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="144"/>
        <source>Registered Tallyo IDs:</source>
        <translation>IDs Tallyo registrados:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="145"/>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="146"/>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="184"/>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="147"/>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="196"/>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="204"/>
        <source>Delete Student</source>
        <translation>Excluir aluno</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="182"/>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="190"/>
        <source>Remove Tallyo ID</source>
        <translation>Remover ID Tallyo</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="183"/>
        <source>Are you sure you want to remove this Tallyo remote ID from your existing session data?</source>
        <translation>Tem certeza de que deseja remover este ID de controle remoto Tallyo dos dados das sessões existentes?</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="184"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="191"/>
        <source>The clicker ID has been successfully removed from your roster.</source>
        <translation>O ID do controle foi removido com sucesso da sua lista de alunos.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="197"/>
        <source>Are you sure you want to delete this student from your roster? This action cannot be undone.</source>
        <translation>Tem certeza de que deseja excluir este aluno da sua lista? Esta ação não pode ser desfeita.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="198"/>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="198"/>
        <source>No</source>
        <translation>Não</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="204"/>
        <source>The student has been deleted from your roster.</source>
        <translation>O aluno foi excluído da sua lista.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/studentdetails.cpp" line="236"/>
        <source>Some changes to the remote IDs (%1) could not be written in the course folder %2. Please check that the folder can be written and try again.</source>
        <translation>Algumas alterações nos IDs de controle (%1) não puderam ser gravadas na pasta do curso %2. Verifique se a pasta permite gravação e tente novamente.</translation>
    </message>
</context>
<context>
    <name>UnregisteredRemotes</name>
    <message>
        <location filename="../../src/gradebook/window/unregisteredremotes.cpp" line="84"/>
        <source>View and Export Unregistered Remote(s)/ Student(s)</source>
        <translation>Ver e exportar controle(s)/ aluno(s) não registrados</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/unregisteredremotes.cpp" line="85"/>
        <source>Unregistered Tallyo Remotes</source>
        <translation>Controles Tallyo não registrados</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/unregisteredremotes.cpp" line="86"/>
        <source>Unregistered Students</source>
        <translation>Alunos não registrados</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/unregisteredremotes.cpp" line="87"/>
        <source>Export to TXT</source>
        <translation>Exportar para TXT</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/unregisteredremotes.cpp" line="88"/>
        <source>Export to CSV</source>
        <translation>Exportar para CSV</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/unregisteredremotes.cpp" line="89"/>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/unregisteredremotes.cpp" line="160"/>
        <source>Comma Seperated Values (*.csv)</source>
        <translation>Valores separados por vírgula (*.csv)</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/unregisteredremotes.cpp" line="160"/>
        <source>Text files (*.txt)</source>
        <translation>Arquivos de texto (*.txt)</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/unregisteredremotes.cpp" line="161"/>
        <location filename="../../src/gradebook/window/unregisteredremotes.cpp" line="174"/>
        <source>Save Export File</source>
        <translation>Salvar arquivo de exportação</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/window/unregisteredremotes.cpp" line="175"/>
        <source>The file %1 could not be written.</source>
        <translation>Não foi possível gravar o arquivo %1.</translation>
    </message>
</context>
</TS>
