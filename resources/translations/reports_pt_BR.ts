<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>MyExcelReport</name>
    <message>
        <source>The workbook folder is missing.</source>
        <translation>A pasta com as partes da pasta de trabalho não existe.</translation>
    </message>
    <message>
        <source>The workbook could not be packed.</source>
        <translation>Não foi possível compactar a pasta de trabalho.</translation>
    </message>
    <message>
        <source>The workbook could not be saved as %1: %2</source>
        <translation>Não foi possível salvar a pasta de trabalho como %1: %2</translation>
    </message>
    <message>
        <source>The report templates could not be unpacked: %1</source>
        <translation>Não foi possível descompactar os modelos do relatório: %1</translation>
    </message>
</context>
<context>
    <name>MyHtmlReport</name>
    <message>
        <source>The report templates could not be unpacked.</source>
        <translation>Não foi possível descompactar os modelos do relatório.</translation>
    </message>
    <message>
        <source>The report's top page was not made.</source>
        <translation>A página principal do relatório não foi criada.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>A pasta %1 não existe.</translation>
    </message>
    <message>
        <source>The report could not be written to %1.</source>
        <translation>Não foi possível gravar o relatório em %1.</translation>
    </message>
    <message>
        <source>The report could not replace %1.</source>
        <translation>Não foi possível substituir %1 pelo novo relatório.</translation>
    </message>
</context>
<context>
    <name>MyReport</name>
    <message>
        <source>The report templates could not be unpacked.</source>
        <translation>Não foi possível descompactar os modelos do relatório.</translation>
    </message>
    <message>
        <source>The report templates could not be unpacked: %1</source>
        <translation>Não foi possível descompactar os modelos do relatório: %1</translation>
    </message>
    <message>
        <source>A file could not be copied into the report: %1</source>
        <translation>Não foi possível copiar um arquivo para o relatório: %1</translation>
    </message>
    <message>
        <source>A part of the report could not be written: %1</source>
        <translation>Não foi possível gravar uma parte do relatório: %1</translation>
    </message>
    <message>
        <source>The report definition line &quot;%1&quot; was refused: %2.</source>
        <translation>A linha de definição do relatório &quot;%1&quot; foi recusada: %2.</translation>
    </message>
    <message>
        <source>its copy goes outside the report's folder</source>
        <translation>sua cópia sairia da pasta do relatório</translation>
    </message>
    <message>
        <source>%1 is not one of the report's templates</source>
        <translation>%1 não é um dos modelos do relatório</translation>
    </message>
    <message>
        <source>its output goes outside the report's folder</source>
        <translation>sua saída sairia da pasta do relatório</translation>
    </message>
</context>
<context>
    <name>Reports</name>
    <message>
        <source>These reports could not be made:</source>
        <translation>Não foi possível criar estes relatórios:</translation>
    </message>
    <message>
        <source>Report Settings</source>
        <translation>Configurações do relatório</translation>
    </message>
    <message>
        <source>Select the reports to be generated.</source>
        <translation>Selecione os relatórios a serem gerados.</translation>
    </message>
    <message>
        <source>Overall Summary</source>
        <translation>Resumo geral</translation>
    </message>
    <message>
        <source>Session Summary</source>
        <translation>Resumo da sessão</translation>
    </message>
    <message>
        <source>Student Summary</source>
        <translation>Resumo do aluno</translation>
    </message>
    <message>
        <source>Select the student information to be included in the reports.</source>
        <translation>Selecione as informações do aluno a incluir nos relatórios.</translation>
    </message>
    <message>
        <source>Student Name</source>
        <translation>Nome do aluno</translation>
    </message>
    <message>
        <source>Student ID</source>
        <translation>ID do aluno</translation>
    </message>
    <message>
        <source>Clicker ID</source>
        <translation>ID do controle</translation>
    </message>
    <message>
        <source>Select the format</source>
        <translation>Selecione o formato</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>HTML</source>
        <translation>HTML</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Desmarcar</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Please select student information, report type, and try again.</source>
        <translation>Selecione as informações do aluno e o tipo de relatório e tente novamente.</translation>
    </message>
    <message>
        <source>Select Destination Folder for Report File(s)</source>
        <translation>Selecione a pasta de destino do(s) arquivo(s) de relatório</translation>
    </message>
    <message>
        <source>Error openUrl</source>
        <translation>Não foi possível abrir </translation>
    </message>
    <message>
        <source>Report Files (*.htm)</source>
        <translation>Arquivos de relatório (*.htm)</translation>
    </message>
    <message>
        <source>Report Files (*.xlsx)</source>
        <translation>Arquivos de relatório (*.xlsx)</translation>
    </message>
    <message>
        <source>Report File(s)</source>
        <translation>Arquivo(s) de relatório</translation>
    </message>
</context>
<context>
    <name>ReportTexts</name>
    <message>
        <source>Session - Summary</source>
        <translation>Sessão - Resumo</translation>
    </message>
    <message>
        <source> - Summary</source>
        <translation> - Resumo</translation>
    </message>
    <message>
        <source>- Summary</source>
        <translation>- Resumo</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sessões</translation>
    </message>
    <message>
        <source>Student List</source>
        <translation>Lista de alunos</translation>
    </message>
    <message>
        <source>Overall Summary Report</source>
        <translation>Relatório de resumo geral</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legenda</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Student ID</source>
        <translation>ID do aluno</translation>
    </message>
    <message>
        <source>Clicker ID</source>
        <translation>ID do controle</translation>
    </message>
    <message>
        <source>Remote or Vu ID</source>
        <translation>ID do controle ou do Vu</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Session</source>
        <translation>Sessão</translation>
    </message>
    <message>
        <source>Number of Sessions</source>
        <translation>Número de sessões</translation>
    </message>
    <message>
        <source>Number of Students in Class</source>
        <translation>Número de alunos na turma</translation>
    </message>
    <message>
        <source>Number of Students in Course</source>
        <translation>Número de alunos no curso</translation>
    </message>
    <message>
        <source>Number of Students in Session</source>
        <translation>Número de alunos na sessão</translation>
    </message>
    <message>
        <source>Number of Questions Asked</source>
        <translation>Número de perguntas feitas</translation>
    </message>
    <message>
        <source>Number of Responses</source>
        <translation>Número de respostas</translation>
    </message>
    <message>
        <source>Total Questions</source>
        <translation>Total de perguntas</translation>
    </message>
    <message>
        <source>Questions Deleted</source>
        <translation>Perguntas excluídas</translation>
    </message>
    <message>
        <source>Possible Points</source>
        <translation>Pontos possíveis</translation>
    </message>
    <message>
        <source>Possible Points:</source>
        <translation>Pontos possíveis:</translation>
    </message>
    <message>
        <source>Average Points</source>
        <translation>Média de pontos</translation>
    </message>
    <message>
        <source>Average %</source>
        <translation>Média %</translation>
    </message>
    <message>
        <source>Class Average Points:</source>
        <translation>Média de pontos da turma:</translation>
    </message>
    <message>
        <source>Session Average</source>
        <translation>Média da sessão</translation>
    </message>
    <message>
        <source>Course Average</source>
        <translation>Média do curso</translation>
    </message>
    <message>
        <source>Course Total</source>
        <translation>Total do curso</translation>
    </message>
    <message>
        <source>Session Scores</source>
        <translation>Notas da sessão</translation>
    </message>
    <message>
        <source>Question Results</source>
        <translation>Resultados das perguntas</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Hora de início</translation>
    </message>
    <message>
        <source>Stop Time</source>
        <translation>Hora de término</translation>
    </message>
    <message>
        <source>Correct Answer</source>
        <translation>Resposta correta</translation>
    </message>
    <message>
        <source>Response</source>
        <translation>Resposta</translation>
    </message>
    <message>
        <source>Total Responses</source>
        <translation>Total de respostas</translation>
    </message>
    <message>
        <source>Missing Responses</source>
        <translation>Respostas ausentes</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Totals</source>
        <translation>Totais</translation>
    </message>
    <message>
        <source>OVERALL TOTALS</source>
        <translation>TOTAIS GERAIS</translation>
    </message>
    <message>
        <source>Perform</source>
        <translation>Desemp.</translation>
    </message>
    <message>
        <source>Partic</source>
        <translation>Partic.</translation>
    </message>
    <message>
        <source>Perform.</source>
        <translation>Desemp.</translation>
    </message>
    <message>
        <source>Partic.</source>
        <translation>Partic.</translation>
    </message>
    <message>
        <source>Performance</source>
        <translation>Desempenho</translation>
    </message>
    <message>
        <source>Participation</source>
        <translation>Participação</translation>
    </message>
    <message>
        <source>Student %</source>
        <translation>% do aluno</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Pergunta</translation>
    </message>
    <message>
        <source>(NR) = No response</source>
        <translation>(NR) = sem resposta</translation>
    </message>
    <message>
        <source>AP = Anonymous Polling</source>
        <translation>AP = Votação anônima</translation>
    </message>
    <message>
        <source>Average % = Based only on students who responded to this question</source>
        <translation>Média % = apenas os alunos que responderam a esta pergunta</translation>
    </message>
    <message>
        <source>Session Average = Based only on students who responded in that session</source>
        <translation>Média da sessão = apenas os alunos que responderam nessa sessão</translation>
    </message>
    <message>
        <source>Color coding applies if a correct answer is selected</source>
        <translation>As cores valem quando há uma resposta correta escolhida</translation>
    </message>
    <message>
        <source>Bold Red</source>
        <translation>Vermelho em negrito</translation>
    </message>
    <message>
        <source>= incorrect</source>
        <translation>= incorreta</translation>
    </message>
    <message>
        <source>Black = correct</source>
        <translation>Preto = correta</translation>
    </message>
</context>
</TS>
