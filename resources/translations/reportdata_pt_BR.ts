<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>DLOverallSummary</name>
    <message>
        <source>Overall Summary Report</source>
        <translation>Relatório de resumo geral</translation>
    </message>
</context>
<context>
    <name>DLStudentSummary</name>
    <message>
        <source>Student Summary</source>
        <translation>Resumo do aluno</translation>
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
</context>
<context>
    <name>ReportDateForms</name>
    <message>
        <source>Generated: </source>
        <translation>Gerado em: </translation>
    </message>
</context>
<context>
    <name>DLSessionSummary</name>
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
        <source>No such session</source>
        <translation>Sessão inexistente</translation>
    </message>
</context>
</TS>
