<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>SyncLMS</name>
    <message>
        <source>Synchronize</source>
        <translation>Sincronizar</translation>
    </message>
    <message>
        <source>Synchronizing student Tallyo remote and Tallyo NIMBO registrations...</source>
        <translation>Sincronizando os registros de controles remotos Tallyo e Tallyo NIMBO dos alunos...</translation>
    </message>
    <message>
        <source>Student 49 of 50</source>
        <translation>Aluno 49 de 50</translation>
    </message>
    <message>
        <source>Please Note: For optimum performance, only upload final scores to your LMS. Attempting to upload modified scores at a later time may result in an error. Please contact your administrator if you encounter an error.</source>
        <translation>Observação: para um melhor desempenho, envie ao seu LMS apenas as notas finais. Tentar enviar notas modificadas mais tarde pode resultar em erro. Entre em contato com o seu administrador se ocorrer um erro.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Sync Scores</source>
        <translation>Sincronizar notas</translation>
    </message>
    <message>
        <source>Continue Sync</source>
        <translation>Continuar sincronização</translation>
    </message>
    <message>
        <source>Sync Roster</source>
        <translation>Sincronizar lista de alunos</translation>
    </message>
    <message>
        <source>Downloading roster from LMS server</source>
        <translation>Baixando a lista de alunos do servidor do LMS</translation>
    </message>
    <message>
        <source>This might take several minutes depending on the size of the roster and your connection speed.</source>
        <translation>Isso pode levar vários minutos, dependendo do tamanho da lista de alunos e da velocidade da sua conexão.</translation>
    </message>
    <message>
        <source>Received roster information, processing...</source>
        <translation>Informações da lista de alunos recebidas, processando...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>The remote registrations could not be saved in &quot;RemoteID.csv&quot; of the course folder %1.</source>
        <translation>Não foi possível salvar os registros de controles em &quot;RemoteID.csv&quot; da pasta do curso %1.</translation>
    </message>
    <message>
        <source>Validation Error</source>
        <translation>Erro de validação</translation>
    </message>
    <message>
        <source>If you have &quot;non-students&quot; (such as teaching assistants, admins) in your roster, please remove them from the roster before uploading. Only student scores can be uploaded.</source>
        <translation>Se houver &quot;não alunos&quot; (como monitores e administradores) na sua lista, remova-os da lista antes de enviar. Somente notas de alunos podem ser enviadas.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Uploading scores to LMS server</source>
        <translation>Enviando notas ao servidor do LMS</translation>
    </message>
    <message>
        <source>Scores uploaded successfully.</source>
        <translation>Notas enviadas com sucesso.</translation>
    </message>
</context>
<context>
    <name>TransmissionReport</name>
    <message>
        <source>Transmission Report</source>
        <translation>Relatório de transmissão</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Transmission Issue</source>
        <translation>Problema de transmissão</translation>
    </message>
    <message>
        <source>LMS Course</source>
        <translation>Curso no LMS</translation>
    </message>
    <message>
        <source>Tallyo Session</source>
        <translation>Sessão Tallyo</translation>
    </message>
    <message>
        <source>Student ID</source>
        <translation>ID do aluno</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Nota</translation>
    </message>
</context>
<context>
    <name>UploadCustomization</name>
    <message>
        <source>Upload Scores to LMS</source>
        <translation>Enviar notas ao LMS</translation>
    </message>
    <message>
        <source>Customize your uploaded data.</source>
        <translation>Personalize os dados enviados.</translation>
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
        <source>Points Uploaded</source>
        <translation>Pontos enviados</translation>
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
        <source>Upload</source>
        <translation>Enviar</translation>
    </message>
</context>
<context>
    <name>UploadSessionData</name>
    <message>
        <source>Upload Scores to LMS</source>
        <translation>Enviar notas ao LMS</translation>
    </message>
    <message>
        <source>Select the session(s) to upload.</source>
        <translation>Selecione a(s) sessão(ões) a enviar.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Desmarcar tudo</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Session Title</source>
        <translation>Título da sessão</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Upload Session Data</source>
        <translation>Enviar dados da sessão</translation>
    </message>
    <message>
        <source>No session data to upload</source>
        <translation>Nenhum dado de sessão para enviar</translation>
    </message>
    <message>
        <source>File %1 not found</source>
        <translation>Arquivo %1 não encontrado</translation>
    </message>
    <message>
        <source>No session selected to upload</source>
        <translation>Nenhuma sessão selecionada para enviar</translation>
    </message>
</context>
</TS>
