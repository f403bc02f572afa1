<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>ExportCustomization</name>
    <message>
        <source>Export Session Data</source>
        <translation>Exportar dados da sessão</translation>
    </message>
    <message>
        <source>Customize your exported data.</source>
        <translation>Personalize os dados exportados.</translation>
    </message>
    <message>
        <source>Selected Session(s)</source>
        <translation>Sessão(ões) selecionada(s)</translation>
    </message>
    <message>
        <source>Each session is a separate entry</source>
        <translation>Cada sessão é uma entrada separada</translation>
    </message>
    <message>
        <source>Aggregate sessions together as a single entry</source>
        <translation>Agregar as sessões em uma única entrada</translation>
    </message>
    <message>
        <source>Points Exported</source>
        <translation>Pontos exportados</translation>
    </message>
    <message>
        <source>Total points</source>
        <translation>Pontos totais</translation>
    </message>
    <message>
        <source>Performance points only</source>
        <translation>Somente pontos de desempenho</translation>
    </message>
    <message>
        <source>Participation points only</source>
        <translation>Somente pontos de participação</translation>
    </message>
    <message>
        <source>Both performance points and participation points
as separate entries</source>
        <translation>Pontos de desempenho e pontos de participação
como entradas separadas</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
</context>
</TS>
