<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>LMSIntegrator</name>
    <message>
        <source>Roster Download Error</source>
        <translation>Erro ao baixar a lista de alunos</translation>
    </message>
    <message>
        <source>No roster found</source>
        <translation>Nenhuma lista de alunos encontrada</translation>
    </message>
    <message>
        <source>The server is not responding and has timed out. Please check your entries and try again.</source>
        <translation>O servidor não está respondendo e o tempo limite se esgotou. Verifique os dados informados e tente novamente.</translation>
    </message>
    <message>
        <source>The roster could not be saved to %1. Please check that the course folder can be written to and try again.</source>
        <translation>Não foi possível salvar a lista de alunos em %1. Verifique se é possível gravar na pasta do curso e tente novamente.</translation>
    </message>
    <message>
        <source>The Tallyo integrate plug-in is not deployed on this LMS server.</source>
        <translation>O plug-in de integração do Tallyo não está instalado neste servidor LMS.</translation>
    </message>
    <message>
        <source>This LMS server is configured to use single sign-on. Please check your SSO settings and try again.</source>
        <translation>Este servidor LMS está configurado para usar login único (SSO). Verifique suas configurações de SSO e tente novamente.</translation>
    </message>
    <message>
        <source>The key entered does not match the shared key on the LMS. Please check your entry and try again.</source>
        <translation>A chave informada não corresponde à chave compartilhada do LMS. Verifique o valor informado e tente novamente.</translation>
    </message>
    <message>
        <source>The login credentials entered are not valid. Please check your entries and try again.</source>
        <translation>As credenciais de login informadas não são válidas. Verifique os dados informados e tente novamente.</translation>
    </message>
    <message>
        <source>The server you have specified requires SSL encryption. Please update the URL to use https or specify a different server.</source>
        <translation>O servidor informado exige criptografia SSL. Atualize o URL para usar https ou informe outro servidor.</translation>
    </message>
    <message>
        <source>The login credentials you entered were not recognized. Please check your entries and try again.</source>
        <translation>As credenciais de login informadas não foram reconhecidas. Verifique os dados informados e tente novamente.</translation>
    </message>
    <message>
        <source>Blackboard is configured to use SSO. Contact your Blackboard administrator for assistance.</source>
        <translation>O Blackboard está configurado para usar SSO. Entre em contato com o administrador do Blackboard para obter ajuda.</translation>
    </message>
    <message>
        <source>The Blackboard credentials you entered were not recognized. Please check your credentials and try again</source>
        <translation>As credenciais do Blackboard informadas não foram reconhecidas. Verifique suas credenciais e tente novamente</translation>
    </message>
    <message>
        <source>The Blackboard course id was not recognized. Please check your course exists in blackboard and try again</source>
        <translation>O ID do curso no Blackboard não foi reconhecido. Verifique se o curso existe no Blackboard e tente novamente</translation>
    </message>
    <message>
        <source>No student enrollment found in the roster.</source>
        <translation>Nenhuma matrícula de aluno encontrada na lista de alunos.</translation>
    </message>
    <message>
        <source>No data found to upload.</source>
        <translation>Nenhum dado encontrado para enviar.</translation>
    </message>
    <message>
        <source>Username is required and cannot be blank</source>
        <translation>O nome de usuário é obrigatório e não pode ficar em branco</translation>
    </message>
    <message>
        <source>Password is required and cannot be blank</source>
        <translation>A senha é obrigatória e não pode ficar em branco</translation>
    </message>
    <message>
        <source>SSO Key is required and cannot be blank</source>
        <translation>A chave SSO é obrigatória e não pode ficar em branco</translation>
    </message>
    <message>
        <source>Your Tallyo grades could not be uploaded to your LMS. Please check to make sure you have an internet connection and your LMS credentials have been entered correctly. If you continue to have problems, please contact your administrator or Tallyo support.</source>
        <translation>Não foi possível enviar suas notas do Tallyo para o seu LMS. Verifique se você tem conexão com a internet e se suas credenciais do LMS foram informadas corretamente. Se os problemas continuarem, entre em contato com o administrador ou com o suporte do Tallyo.</translation>
    </message>
    <message>
        <source>Student(s) not enrolled in LMS</source>
        <translation>Aluno(s) não matriculado(s) no LMS</translation>
    </message>
    <message>
        <source>Uploaded score less than existing score in LMS</source>
        <translation>Nota enviada menor que a nota existente no LMS</translation>
    </message>
    <message>
        <source>Uploaded points possible less than existing points possible in LMS</source>
        <translation>Pontos possíveis enviados menores que os pontos possíveis existentes no LMS</translation>
    </message>
    <message>
        <source>Generic Error</source>
        <translation>Erro genérico</translation>
    </message>
</context>
<context>
    <name>GradebookWindow</name>
    <message>
        <source>Gradebook</source>
        <translation>Diário de notas</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Sobrenome</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Student ID</source>
        <translation>ID do aluno</translation>
    </message>
</context>
<context>
    <name>D2LIntegrator</name>
    <message>
        <source>The Desire2Learn log-in could not listen on port %1 for the browser's answer. Close the program that uses this port and try again.</source>
        <translation>O login do Desire2Learn não conseguiu escutar a porta %1 para receber a resposta do navegador. Feche o programa que usa essa porta e tente novamente.</translation>
    </message>
    <message>
        <source>The Desire2Learn log-in was cancelled.</source>
        <translation>O login do Desire2Learn foi cancelado.</translation>
    </message>
    <message>
        <source>The section's roster could not be downloaded completely. The roster file was left as it was; please try again.</source>
        <translation>Não foi possível baixar a lista de alunos da seção por completo. O arquivo da lista de alunos foi mantido como estava; tente novamente.</translation>
    </message>
    <message>
        <source>Syncing assignments with Desire2Learn</source>
        <translation>Sincronizando atividades com o Desire2Learn</translation>
    </message>
</context>
</TS>
