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
</context>
</TS>
