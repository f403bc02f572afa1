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
</TS>
