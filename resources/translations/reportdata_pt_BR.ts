<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>DLSessionSummary</name>
    <message>
        <source>No such session</source>
        <translation>Sessão inexistente</translation>
    </message>
</context>
</TS>
