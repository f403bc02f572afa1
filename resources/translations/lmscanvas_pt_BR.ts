<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>CanvasIntegrator</name>
    <message>
        <source>There was an error validating the Authentication token, Please verify that the token is still valid and you are enrolled as a Teacher in at least one course in Canvas.</source>
        <translation>Ocorreu um erro ao validar o token de autenticação. Verifique se o token ainda é válido e se você está inscrito como professor em pelo menos um curso no Canvas.</translation>
    </message>
    <message>
        <source>The roster could not be downloaded completely from Canvas, so the course&apos;s roster was left as it was. Please try again.</source>
        <translation>Não foi possível baixar a lista de alunos completa do Canvas, por isso a lista de alunos do curso foi mantida como estava. Tente novamente.</translation>
    </message>
    <message>
        <source>Syncing assignments with Canvas</source>
        <translation>Sincronizando tarefas com o Canvas</translation>
    </message>
    <message>
        <source>Fetching Assignments from server</source>
        <translation>Buscando tarefas no servidor</translation>
    </message>
    <message>
        <source>Processing Assignments</source>
        <translation>Processando tarefas</translation>
    </message>
    <message>
        <source>Verifying Assignments</source>
        <translation>Verificando tarefas</translation>
    </message>
</context>
</TS>
