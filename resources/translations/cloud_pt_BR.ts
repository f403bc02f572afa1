<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>TallyoNimboBase</name>
    <message>
        <location filename="../../src/cloud/base/tallyonimbobasecourses.cpp" line="75"/>
        <source>%1: Network or server error</source>
        <translation>%1: Erro de rede ou do servidor</translation>
    </message>
    <message>
        <location filename="../../src/cloud/base/tallyonimbobasecourses.cpp" line="80"/>
        <source>A network or server error has occurred. The server cannot be reached.

Please check your internet connection and try again.</source>
        <translation>Ocorreu um erro de rede ou do servidor. Não é possível acessar o servidor.

Verifique sua conexão com a internet e tente novamente.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/base/tallyonimbobasecourses.cpp" line="86"/>
        <source>Invalid Institution Zip/Postal Code</source>
        <translation>CEP/código postal da instituição inválido</translation>
    </message>
    <message>
        <location filename="../../src/cloud/base/tallyonimbobasecourses.cpp" line="91"/>
        <source>Please check the Institution ZIP/Postal Code entered; or contact support if you feel the information is correct but does not exist in the database.</source>
        <translation>Verifique o CEP/código postal da instituição informado ou entre em contato com o suporte se você acredita que a informação está correta, mas não existe no banco de dados.</translation>
    </message>
</context>
</TS>
