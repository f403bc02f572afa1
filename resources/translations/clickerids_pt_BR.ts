<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AddClickerID</name>
    <message>
        <location filename="../../src/gradebook/clickerids/addclickerid.cpp" line="15"/>
        <source>Invalid entry. Please try again.</source>
        <translation>Entrada inválida. Tente novamente.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/addclickerid.cpp" line="20"/>
        <source>Duplicate entry. Please try again.</source>
        <translation>Entrada duplicada. Tente novamente.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/addclickerid.cpp" line="28"/>
        <source>Add Clicker ID</source>
        <translation>Adicionar ID de controle</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/addclickerid.cpp" line="31"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Add new remote ID:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Adicionar novo ID de controle remoto:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/addclickerid.cpp" line="90"/>
        <source>Invalid Entry</source>
        <translation>Entrada inválida</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/addclickerid.cpp" line="91"/>
        <source>The Tallyo remote ID or Tallyo Vu ID entered is invalid. Please check your entry and try again.</source>
        <translation>O ID do controle remoto Tallyo ou o ID do Tallyo Vu informado é inválido. Verifique o que foi digitado e tente novamente.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/addclickerid.cpp" line="100"/>
        <source>Duplicate Tallyo Vu Entry</source>
        <translation>Entrada duplicada do Tallyo Vu</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/addclickerid.cpp" line="100"/>
        <source>Duplicate Tallyo Remote Entry</source>
        <translation>Entrada duplicada de controle remoto Tallyo</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/addclickerid.cpp" line="101"/>
        <source>The Tallyo Vu ID entered is registered to another user. Please check your Tallyo Vu ID and try again.</source>
        <translation>O ID do Tallyo Vu informado está registrado para outro usuário. Verifique o seu ID do Tallyo Vu e tente novamente.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/addclickerid.cpp" line="103"/>
        <source>The Tallyo remote ID entered is registered to another user. Please check your Tallyo remote ID and try again.</source>
        <translation>O ID do controle remoto Tallyo informado está registrado para outro usuário. Verifique o seu ID do controle remoto Tallyo e tente novamente.</translation>
    </message>
</context>
<context>
    <name>Synchronize</name>
    <message>
        <location filename="../../src/gradebook/clickerids/synchronize.cpp" line="65"/>
        <location filename="../../src/gradebook/clickerids/synchronize.cpp" line="171"/>
        <source>Synchronize</source>
        <translation>Sincronizar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/synchronize.cpp" line="68"/>
        <source>Synchronizing student Tallyo remote and Tallyo NIMBO registrations...</source>
        <translation>Sincronizando os registros de controles remotos Tallyo e Tallyo NIMBO dos alunos...</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/synchronize.cpp" line="94"/>
        <source>Student %1 of %2</source>
        <translation>Aluno %1 de %2</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/synchronize.cpp" line="109"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/synchronize.cpp" line="172"/>
        <source>Failed to get student registration for Tallyo ID %1.</source>
        <translation>Não foi possível obter o registro do aluno para o ID Tallyo %1.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/synchronize.cpp" line="265"/>
        <source>Synchronization complete.</source>
        <translation>Sincronização concluída.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/synchronize.cpp" line="267"/>
        <source>records were updated.</source>
        <translation>registros foram atualizados.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/synchronize.cpp" line="268"/>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>UnregisteredClicker</name>
    <message>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="42"/>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="87"/>
        <source>Unregistered Clicker</source>
        <translation>Controle não registrado</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="46"/>
        <source>Unregistered Clicker:</source>
        <translation>Controle não registrado:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="54"/>
        <source>Assign to student ID:</source>
        <translation>Atribuir ao ID do aluno:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="62"/>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="100"/>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="88"/>
        <source>The remote ID %1 could not be registered in &quot;RemoteID.csv&quot;.</source>
        <translation>Não foi possível registrar o ID de controle remoto %1 em &quot;RemoteID.csv&quot;.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="97"/>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="108"/>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="113"/>
        <source>Remove Tallyo ID</source>
        <translation>Remover ID Tallyo</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="98"/>
        <source>Are you sure you want to remove this Tallyo remote ID from your existing session data?</source>
        <translation>Tem certeza de que deseja remover este ID de controle remoto Tallyo dos dados das sessões existentes?</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="101"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="109"/>
        <source>The clicker ID has been successfully removed from your roster.</source>
        <translation>O ID do controle foi removido com sucesso da sua lista de alunos.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/unregisteredclicker.cpp" line="114"/>
        <source>The clicker ID could not be removed from the session &quot;%1&quot;. Sessions before it no longer hold it; later sessions were not changed.</source>
        <translation>Não foi possível remover o ID do controle da sessão &quot;%1&quot;. As sessões anteriores a ela já não o contêm; as sessões seguintes não foram alteradas.</translation>
    </message>
</context>
<context>
    <name>WebRegistration</name>
    <message>
        <source>The remote or NIMBO ID #%1 was registered online to the name(s) in the yellow box and may match a student in your roster. Please match the student(s) in the Registration (yellow) box on the left below with the correct student in the Roster list on the right and click Accept.</source>
        <translation>O controle ou ID NIMBO #%1 foi registrado on-line com o(s) nome(s) da caixa amarela e pode corresponder a um aluno da sua lista de alunos. Associe o(s) aluno(s) da caixa Registro (amarela) à esquerda abaixo ao aluno correto da lista à direita e clique em Aceitar.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/webregistration.cpp" line="52"/>
        <source>Synchronize Web Registrations</source>
        <translation>Sincronizar registros da web</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/webregistration.cpp" line="55"/>
        <source>The IDs listed in the yellow Registration box may match students in your roster, shown in the Roster box. Please select both the ID on the left and student on the right, then click &quot;Accept&quot; to match this ID to the selected student. Repeat for all IDs you wish to match to students in your roster.</source>
        <translation>Os IDs listados na caixa amarela Registro podem corresponder a alunos da sua lista de alunos, mostrados na caixa Lista. Selecione o ID à esquerda e o aluno à direita e clique em &quot;Aceitar&quot; para associar esse ID ao aluno selecionado. Repita para todos os IDs que deseja associar a alunos da sua lista.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/webregistration.cpp" line="86"/>
        <source>Accept</source>
        <translation>Aceitar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/webregistration.cpp" line="88"/>
        <source>Ignore All</source>
        <translation>Ignorar todos</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/webregistration.cpp" line="90"/>
        <source>Ignore</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/webregistration.cpp" line="92"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/clickerids/webregistration.cpp" line="188"/>
        <source>File %1 not found</source>
        <translation>Arquivo %1 não encontrado</translation>
    </message>
</context>
</TS>
