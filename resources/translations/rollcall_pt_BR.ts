<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>LoanClicker</name>
    <message>
        <location filename="../../src/rollcall/loanclicker.ui" line="6"/>
        <source>Loan Clicker</source>
        <translation>Emprestar controle</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclicker.ui" line="10"/>
        <source>Remote ID:</source>
        <translation>ID do controle:</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclicker.ui" line="15"/>
        <source>Student:</source>
        <translation>Aluno:</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclicker.ui" line="20"/>
        <source>Duration:</source>
        <translation>Duração:</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclicker.ui" line="34"/>
        <source>8-character code</source>
        <translation>código de 8 caracteres</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclicker.ui" line="41"/>
        <source>Temporary (session)</source>
        <translation>Temporário (sessão)</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclicker.ui" line="45"/>
        <source>Permanent (term)</source>
        <translation>Permanente (período)</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclicker.ui" line="50"/>
        <source>Session must be active.</source>
        <translation>A sessão precisa estar ativa.</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclicker.cpp" line="27"/>
        <source> Set the frequency code on the 
 remote to transmit the remote 
 ID directly to this field.</source>
        <translation> Defina o código de frequência no 
 controle para transmitir o ID do 
 controle diretamente para este campo.</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclicker.cpp" line="141"/>
        <source>File %1 not found</source>
        <translation>Arquivo %1 não encontrado</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="74"/>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="74"/>
        <source>Unable to save the remote ID registration.</source>
        <translation>Não foi possível salvar o registro do ID do controle.</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="94"/>
        <source>Remote ID cannot be blank</source>
        <translation>O ID do controle não pode ficar em branco</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="95"/>
        <source>You must enter a remote ID to assign a clicker.</source>
        <translation>Você precisa informar um ID de controle para atribuir um controle.</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="99"/>
        <source>Invalid Remote ID</source>
        <translation>ID de controle inválido</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="100"/>
        <source>You must enter a valid remote ID to assign a clicker. Remote IDs only contain characters A-F and 0-9.</source>
        <translation>Você precisa informar um ID de controle válido para atribuir um controle. IDs de controle contêm apenas os caracteres A-F e 0-9.</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="106"/>
        <source>No Student selected		</source>
        <translation>Nenhum aluno selecionado		</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="106"/>
        <source>You must select a student to assign a clicker.</source>
        <translation>Você precisa selecionar um aluno para atribuir um controle.</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="115"/>
        <source>the term.</source>
        <translation>o período.</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="115"/>
        <source>this session.</source>
        <translation>esta sessão.</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="131"/>
        <source>The student you selected already has a registered remote:</source>
        <translation>O aluno selecionado já tem um controle registrado:</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="133"/>
        <source>Assigning remote #%1 will allow this student to use either remote for %2</source>
        <translation>Atribuir o controle #%1 permitirá que este aluno use qualquer um dos controles durante %2</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="149"/>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="176"/>
        <source>The remote ID you entered is already assigned to the selected student:</source>
        <translation>O ID de controle informado já está atribuído ao aluno selecionado:</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="150"/>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="177"/>
        <source>There are no changes to save.</source>
        <translation>Não há alterações a salvar.</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="153"/>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="169"/>
        <source>The remote ID you entered is already assigned to another student:</source>
        <translation>O ID de controle informado já está atribuído a outro aluno:</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="155"/>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="171"/>
        <source>Assigning this remote to %1 will delete the existing registration.</source>
        <translation>Atribuir este controle a %1 excluirá o registro existente.</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="233"/>
        <source>Assign</source>
        <translation>Atribuir</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/loanclickersave.cpp" line="234"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>RollCallGUI</name>
    <message>
        <location filename="../../src/rollcall/rollcallgui.ui" line="9"/>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/rollcallgui.ui" line="16"/>
        <source>Explanation text</source>
        <translation>Texto explicativo</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/rollcallgui.ui" line="33"/>
        <source>Group:</source>
        <translation>Grupo:</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/rollcallgui.ui" line="50"/>
        <source>Registered:</source>
        <translation>Registrados:</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/rollcallgui.ui" line="67"/>
        <source>Time remaining:</source>
        <translation>Tempo restante:</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/rollcallgui.ui" line="124"/>
        <location filename="../../src/rollcall/rollcallgui.cpp" line="364"/>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/rollcallgui.cpp" line="112"/>
        <location filename="../../src/rollcall/rollcallgui.cpp" line="341"/>
        <source>Roll Call Registration</source>
        <translation>Registro de chamada</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/rollcallgui.cpp" line="173"/>
        <source>File %1 not found</source>
        <translation>Arquivo %1 não encontrado</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/rollcallgui.cpp" line="210"/>
        <source>Pointer to LMS is NULL</source>
        <translation>Ponteiro para o LMS é nulo</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/rollcallgui.cpp" line="229"/>
        <source>Register by pressing the %1-letter code shown in your box: unregister by pressing code &quot;DD&quot;</source>
        <translation>Registre-se digitando o código de %1 letras mostrado no seu quadro: cancele o registro digitando o código &quot;DD&quot;</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/rollcallgui.cpp" line="313"/>
        <location filename="../../src/rollcall/rollcallgui.cpp" line="343"/>
        <source>Closing...</source>
        <translation>Fechando...</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/rollcallgui.cpp" line="356"/>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <location filename="../../src/rollcall/rollcallgui.cpp" line="356"/>
        <source>Unable to save the roll-call registrations.</source>
        <translation>Não foi possível salvar os registros da chamada.</translation>
    </message>
</context>
</TS>
