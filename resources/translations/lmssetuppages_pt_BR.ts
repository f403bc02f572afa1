<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>LMSRegistrationPage</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Learning management system (LMS)</source>
        <translation>Sistema de gestão de aprendizagem (LMS)</translation>
    </message>
    <message>
        <source>If you download your roster from an LMS, select that LMS from the list below. Otherwise, select the General (No LMS) option from the list.</source>
        <translation>Se você baixa sua lista de alunos de um LMS, selecione esse LMS na lista abaixo. Caso contrário, selecione a opção Geral (sem LMS) na lista.</translation>
    </message>
    <message>
        <source>Roster Source:</source>
        <translation>Origem da lista de alunos:</translation>
    </message>
    <message>
        <source>Primary Institution:</source>
        <translation>Instituição principal:</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Obrigatório</translation>
    </message>
    <message>
        <source>Select the course to sync your Tallyo gradebook roster and scores:</source>
        <translation>Selecione o curso com o qual sincronizar a lista de alunos e as notas do diário de notas do Tallyo:</translation>
    </message>
    <message>
        <source>Select Course</source>
        <translation>Selecionar curso</translation>
    </message>
    <message>
        <source>LMS Name:</source>
        <translation>Nome do LMS:</translation>
    </message>
    <message>
        <source>LMS Course:</source>
        <translation>Curso no LMS:</translation>
    </message>
    <message>
        <source>[No Course Selected]</source>
        <translation>[Nenhum curso selecionado]</translation>
    </message>
    <message>
        <source>Locally-hosted registration database</source>
        <translation>Banco de dados de registro hospedado localmente</translation>
    </message>
    <message>
        <source>Server URL:</source>
        <translation>URL do servidor:</translation>
    </message>
    <message>
        <source>Leave this field blank unless otherwise directed by your campus administrator.</source>
        <translation>Deixe este campo em branco, a menos que o administrador do campus oriente de outra forma.</translation>
    </message>
    <message>
        <source>Export and upload options</source>
        <translation>Opções de exportação e envio</translation>
    </message>
    <message>
        <source>Choose how zeros and null responses should be treated when exporting and uploading scores.</source>
        <translation>Escolha como zeros e respostas nulas devem ser tratados ao exportar e enviar notas.</translation>
    </message>
    <message>
        <source>Upload zero scores as zero</source>
        <translation>Enviar notas zero como zero</translation>
    </message>
    <message>
        <source>Upload Ab (absent) scores as zero</source>
        <translation>Enviar notas Ab (ausente) como zero</translation>
    </message>
    <message>
        <source>General (No LMS)</source>
        <translation>Geral (sem LMS)</translation>
    </message>
    <message>
        <source>ANGEL</source>
        <translation>ANGEL</translation>
    </message>
    <message>
        <source>Blackboard Learn</source>
        <translation>Blackboard Learn</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>Canvas</translation>
    </message>
    <message>
        <source>Desire2Learn</source>
        <translation>Desire2Learn</translation>
    </message>
    <message>
        <source>Moodle</source>
        <translation>Moodle</translation>
    </message>
    <message>
        <source>Sakai</source>
        <translation>Sakai</translation>
    </message>
    <message>
        <source>Can&apos;t find your institution?</source>
        <translation>Não encontra sua instituição?</translation>
    </message>
    <message>
        <source>Roster File Not Found</source>
        <translation>Arquivo da lista de alunos não encontrado</translation>
    </message>
    <message>
        <source>Your course roster will not appear in the gradebook until you sync it from your LMS or get the correct file in your course folder.</source>
        <translation>A lista de alunos do curso não aparecerá no diário de notas até que você a sincronize a partir do seu LMS ou coloque o arquivo correto na pasta do curso.</translation>
    </message>
    <message>
        <source>Please enter a valid institution.</source>
        <translation>Informe uma instituição válida.</translation>
    </message>
    <message>
        <source>Could not connect to Tallyo. Please try again.</source>
        <translation>Não foi possível conectar ao Tallyo. Tente novamente.</translation>
    </message>
    <message>
        <source>Learning Management System</source>
        <translation>Sistema de Gestão de Aprendizagem</translation>
    </message>
</context>
<context>
    <name>RollCallRegistrationPage</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>In-class (roll call) registration</source>
        <translation>Registro em sala (chamada)</translation>
    </message>
    <message>
        <source>Display student:</source>
        <translation>Exibir aluno:</translation>
    </message>
    <message>
        <source>Name (Last name, First name)</source>
        <translation>Nome (sobrenome, nome)</translation>
    </message>
    <message>
        <source>Student ID</source>
        <translation>ID do aluno</translation>
    </message>
    <message>
        <source>Both Name and Student ID</source>
        <translation>Nome e ID do aluno</translation>
    </message>
    <message>
        <source>Display next group of students every:</source>
        <translation>Exibir o próximo grupo de alunos a cada:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>Once a student registers in roll call:</source>
        <translation>Depois que um aluno se registra na chamada:</translation>
    </message>
    <message>
        <source>Student continues to be displayed</source>
        <translation>O aluno continua sendo exibido</translation>
    </message>
    <message>
        <source>Student is no longer displayed</source>
        <translation>O aluno deixa de ser exibido</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Gradebook</source>
        <translation>Diário de notas</translation>
    </message>
    <message>
        <source>Roll Call</source>
        <translation>Chamada</translation>
    </message>
</context>
</TS>
