<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>MainWindow</name>
    <message>
        <source>Course not found</source>
        <translation>Curso não encontrado</translation>
    </message>
    <message>
        <source>The folder of the course &quot;%1&quot; cannot be found:
%2

Restore the folder or choose another course.</source>
        <translation>A pasta do curso &quot;%1&quot; não foi encontrada:
%2

Restaure a pasta ou escolha outro curso.</translation>
    </message>
</context>
</TS>
