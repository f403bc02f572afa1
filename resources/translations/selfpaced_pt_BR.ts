<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>NewAnswerKey</name>
    <message>
        <source>Answer Key</source>
        <translation>Gabarito</translation>
    </message>
    <message>
        <source>Number of Questions:</source>
        <translation>Número de perguntas:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Move Question Up</source>
        <translation>Mover pergunta para cima</translation>
    </message>
    <message>
        <source>Move Question Down</source>
        <translation>Mover pergunta para baixo</translation>
    </message>
    <message>
        <source>To save an incomplete answer key, the text &quot;BLANK&quot; must be typed in the Correct Answer field.</source>
        <translation>Para salvar um gabarito incompleto, o texto &quot;BLANK&quot; deve ser digitado no campo Resposta Correta.</translation>
    </message>
    <message>
        <source>Unable to save records to the database.</source>
        <translation>Não foi possível salvar os registros no banco de dados.</translation>
    </message>
    <message>
        <source>Unable to overwrite to existing file please verify the path and then try again.</source>
        <translation>Não foi possível sobrescrever o arquivo existente. Verifique o caminho e tente novamente.</translation>
    </message>
    <message>
        <source>Error renaming the file to a new name please make sure the file does not already exist or is not open by another process and then try again.</source>
        <translation>Erro ao renomear o arquivo. Verifique se o arquivo ainda não existe ou se não está aberto por outro processo e tente novamente.</translation>
    </message>
    <message>
        <source>Save Answer Key File</source>
        <translation>Salvar arquivo de gabarito</translation>
    </message>
    <message>
        <source>Sqllite files (*.sqlite)</source>
        <translation>Arquivos SQLite (*.sqlite)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Student ID</source>
        <translation>ID do aluno</translation>
    </message>
    <message>
        <source>Student Name</source>
        <translation>Nome do aluno</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>SppProgress</name>
    <message>
        <source>Self-Paced Polling Results</source>
        <translation>Resultados da votação em ritmo próprio</translation>
    </message>
    <message>
        <source>Class Average:</source>
        <translation>Média da turma:</translation>
    </message>
    <message>
        <source>Average Complete:</source>
        <translation>Conclusão média:</translation>
    </message>
    <message>
        <source>You are about to display student data. Make sure that your screen is not viewable by students before continuing.</source>
        <translation>Você está prestes a exibir dados dos alunos. Certifique-se de que sua tela não esteja visível para os alunos antes de continuar.</translation>
    </message>
    <message>
        <source>Don&apos;t show this message again.</source>
        <translation>Não mostrar esta mensagem novamente.</translation>
    </message>
    <message>
        <source>Self-Paced Polling</source>
        <translation>Votação em ritmo próprio</translation>
    </message>
</context>
<context>
    <name>SppSettings</name>
    <message>
        <source>Self-Paced Polling Settings</source>
        <translation>Configurações da votação em ritmo próprio</translation>
    </message>
    <message>
        <source>Polling Settings</source>
        <translation>Configurações da votação</translation>
    </message>
    <message>
        <source>Open polling for:</source>
        <translation>Abrir a votação por:</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>horas</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutos</translation>
    </message>
    <message>
        <source>Stop polling at:</source>
        <translation>Encerrar a votação às:</translation>
    </message>
    <message>
        <source>No time limit</source>
        <translation>Sem limite de tempo</translation>
    </message>
    <message>
        <source>Answer Key</source>
        <translation>Gabarito</translation>
    </message>
    <message>
        <source>I do not have an answer key</source>
        <translation>Não tenho um gabarito</translation>
    </message>
    <message>
        <source>Number of questions:</source>
        <translation>Número de perguntas:</translation>
    </message>
    <message>
        <source>The number of questions on the &quot;test&quot; you are distributing.</source>
        <translation>O número de perguntas do &quot;teste&quot; que você está distribuindo.</translation>
    </message>
    <message>
        <source>I have an answer key</source>
        <translation>Tenho um gabarito</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Procurar...</translation>
    </message>
    <message>
        <source>Please enter a value in Hours and/or Minutes field(s).</source>
        <translation>Informe um valor no(s) campo(s) Horas e/ou Minutos.</translation>
    </message>
    <message>
        <source>Please enter a numeric value greater than zero in Hours and/or Minutes field(s).</source>
        <translation>Informe um valor numérico maior que zero no(s) campo(s) Horas e/ou Minutos.</translation>
    </message>
    <message>
        <source>You must choose a stop time that is later than the current time.</source>
        <translation>Escolha um horário de encerramento posterior ao horário atual.</translation>
    </message>
    <message>
        <source>Please enter a numeric value greater than zero in the Number of Questions field.</source>
        <translation>Informe um valor numérico maior que zero no campo Número de perguntas.</translation>
    </message>
    <message>
        <source>Please choose an answer key.</source>
        <translation>Escolha um gabarito.</translation>
    </message>
    <message>
        <source>Start Polling</source>
        <translation>Iniciar votação</translation>
    </message>
    <message>
        <source>Select Answer Key</source>
        <translation>Selecionar gabarito</translation>
    </message>
    <message>
        <source>Sqllite files (*.sqlite)</source>
        <translation>Arquivos SQLite (*.sqlite)</translation>
    </message>
    <message>
        <source>Self-Paced Polling</source>
        <translation>Votação em ritmo próprio</translation>
    </message>
</context>
<context>
    <name>dbConnection</name>
    <message>
        <source>RowId</source>
        <translation>ID da linha</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Pergunta</translation>
    </message>
    <message>
        <source>CorrectAnswer</source>
        <translation>Resposta Correta</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Pontos</translation>
    </message>
</context>
</TS>
