<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AllCoursesClickerVuSettings</name>
    <message>
        <source>Manage Tallyo Courses</source>
        <translation>Gerenciar cursos do Tallyo</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Disable Course(s)</source>
        <translation>Desativar curso(s)</translation>
    </message>
    <message>
        <source>You can disable your other Tallyo Vu courses from this list. Other changes, including enabling Tallyo Vu, must be done from the Course Settings window for that course.</source>
        <translation>Você pode desativar seus outros cursos do Tallyo Vu nesta lista. Outras alterações, inclusive ativar o Tallyo Vu, devem ser feitas na janela Configurações do curso daquele curso.</translation>
    </message>
    <message>
        <source>Other Tallyo Vu courses</source>
        <translation>Outros cursos do Tallyo Vu</translation>
    </message>
</context>
<context>
    <name>OnlyPollingWarning</name>
    <message>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Close Polling</source>
        <translation>Encerrar votação</translation>
    </message>
    <message>
        <source>Please, first close session (toolbar) before editing Tallyo Vu settings.</source>
        <translation>Primeiro encerre a sessão (barra de ferramentas) antes de editar as configurações do Tallyo Vu.</translation>
    </message>
</context>
<context>
    <name>TallyoVuPage</name>
    <message>
        <source>Unable to sync with Tallyo Vu server. Information shown may not be up-to-date.</source>
        <translation>Não foi possível sincronizar com o servidor do Tallyo Vu. As informações exibidas podem estar desatualizadas.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Not Allowed</source>
        <translation>Não permitido</translation>
    </message>
    <message>
        <source>[Not Yet Registered]</source>
        <translation>[Ainda não registrado]</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Tallyo Vu is the mobile clicker solution that lets students vote using their laptop or smart phone. Check with your IT administrator to be sure that your classroom meets the Wi-Fi requirements to support Tallyo Vu.</source>
        <translation>O Tallyo Vu é a solução de clicker móvel que permite aos alunos votar pelo notebook ou smartphone. Confirme com o administrador de TI que a sua sala de aula atende aos requisitos de Wi-Fi para o Tallyo Vu.</translation>
    </message>
    <message>
        <source>Warning label</source>
        <translation>Rótulo de aviso</translation>
    </message>
    <message>
        <source>Course registration</source>
        <translation>Registro do curso</translation>
    </message>
    <message>
        <source>When Tallyo Vu is allowed, students use this registration information to find and join your session with their mobile device.</source>
        <translation>Quando o Tallyo Vu é permitido, os alunos usam estas informações de registro para encontrar e entrar na sua sessão com o dispositivo móvel.</translation>
    </message>
    <message>
        <source>Tallyo Vu:</source>
        <translation>Tallyo Vu:</translation>
    </message>
    <message>
        <source>Instructor Name:</source>
        <translation>Nome do professor:</translation>
    </message>
    <message>
        <source>School ZIP/Postal Code:</source>
        <translation>CEP/código postal da escola:</translation>
    </message>
    <message>
        <source>School Name:</source>
        <translation>Nome da escola:</translation>
    </message>
    <message>
        <source>Edit Tallyo Vu Settings</source>
        <translation>Editar configurações do Tallyo Vu</translation>
    </message>
    <message>
        <source>Editing requires an Internet connection to sync with the Tallyo Vu server.</source>
        <translation>A edição requer conexão com a Internet para sincronizar com o servidor do Tallyo Vu.</translation>
    </message>
</context>
<context>
    <name>TallyoVuSettings</name>
    <message>
        <source>Submit</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Tallyo Vu Settings</source>
        <translation>Configurações do Tallyo Vu</translation>
    </message>
    <message>
        <source>Tallyo Vu Network Connection Error</source>
        <translation>Erro de conexão de rede do Tallyo Vu</translation>
    </message>
    <message>
        <source>There was an error connecting to the network. Check your connection and try again.</source>
        <translation>Ocorreu um erro ao conectar à rede. Verifique sua conexão e tente novamente.</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <source>Tallyo Vu Registration</source>
        <translation>Registro no Tallyo Vu</translation>
    </message>
    <message>
        <source>Your Email Address</source>
        <translation>Seu endereço de e-mail</translation>
    </message>
    <message>
        <source>Confirm Email Address</source>
        <translation>Confirme o endereço de e-mail</translation>
    </message>
    <message>
        <source>Create Password</source>
        <translation>Crie uma senha</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Confirme a senha</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Middle Initial</source>
        <translation>Inicial do meio</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Sobrenome</translation>
    </message>
    <message>
        <source>School ZIP/Postal Code</source>
        <translation>CEP/código postal da escola</translation>
    </message>
    <message>
        <source>Lookup</source>
        <translation>Pesquisar</translation>
    </message>
    <message>
        <source>University Name</source>
        <translation>Nome da universidade</translation>
    </message>
    <message>
        <source>Tallyo Vu participation in this course</source>
        <translation>Participação do Tallyo Vu neste curso</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Not Allowed</source>
        <translation>Não permitido</translation>
    </message>
    <message>
        <source>Verify that your classroom meets the Wi-Fi requirements</source>
        <translation>Verifique se a sua sala de aula atende aos requisitos de Wi-Fi</translation>
    </message>
    <message>
        <source>Students using Tallyo Vu will not see this course in their list of available courses.</source>
        <translation>Os alunos que usam o Tallyo Vu não verão este curso na lista de cursos disponíveis.</translation>
    </message>
    <message>
        <source>Tallyo Vu participation in your other courses</source>
        <translation>Participação do Tallyo Vu nos seus outros cursos</translation>
    </message>
    <message>
        <source>View and Manage</source>
        <translation>Ver e gerenciar</translation>
    </message>
</context>
<context>
    <name>VuRegistrationDialog</name>
    <message>
        <source>Email cannot be blank</source>
        <translation>O e-mail não pode ficar em branco</translation>
    </message>
    <message>
        <source>Please enter your valid email id</source>
        <translation>Digite um endereço de e-mail válido</translation>
    </message>
    <message>
        <source>Password cannot be blank</source>
        <translation>A senha não pode ficar em branco</translation>
    </message>
    <message>
        <source>Please enter your password</source>
        <translation>Digite sua senha</translation>
    </message>
    <message>
        <source>Invalid email Id</source>
        <translation>E-mail inválido</translation>
    </message>
    <message>
        <source>Please enter your valid email id. Your email id does not match with confirm email</source>
        <translation>Digite um endereço de e-mail válido. O e-mail não confere com a confirmação do e-mail</translation>
    </message>
    <message>
        <source>Invalid password</source>
        <translation>Senha inválida</translation>
    </message>
    <message>
        <source>Your password confirmation does not match. Please check your password</source>
        <translation>A confirmação da senha não confere. Verifique sua senha</translation>
    </message>
    <message>
        <source>Instructor&apos;s first name cannot be blank</source>
        <translation>O nome do professor não pode ficar em branco</translation>
    </message>
    <message>
        <source>Please enter your first name</source>
        <translation>Digite seu nome</translation>
    </message>
    <message>
        <source>Instructor&apos;s last name cannot be blank</source>
        <translation>O sobrenome do professor não pode ficar em branco</translation>
    </message>
    <message>
        <source>Please enter your last name</source>
        <translation>Digite seu sobrenome</translation>
    </message>
    <message>
        <source>Institution Zip/Postal Code cannot be blank</source>
        <translation>O CEP/código postal da instituição não pode ficar em branco</translation>
    </message>
    <message>
        <source>Please enter your zip code and institution name.</source>
        <translation>Digite o CEP e o nome da instituição.</translation>
    </message>
    <message>
        <source>University name cannot be blank</source>
        <translation>O nome da universidade não pode ficar em branco</translation>
    </message>
    <message>
        <source>Please select your university name from the drop down menu</source>
        <translation>Selecione o nome da sua universidade no menu suspenso</translation>
    </message>
</context>
<context>
    <name>TallyoWebBase</name>
    <message>
        <source>%1: Network or server error</source>
        <translation>%1: Erro de rede ou do servidor</translation>
    </message>
    <message>
        <source>A network or server error has occurred. The server cannot be reached.

Please check your internet connection and try again.</source>
        <translation>Ocorreu um erro de rede ou do servidor. Não é possível acessar o servidor.

Verifique sua conexão com a internet e tente novamente.</translation>
    </message>
    <message>
        <source>Invalid Institution Zip/Postal Code</source>
        <translation>CEP/código postal da instituição inválido</translation>
    </message>
    <message>
        <source>Please check the Institution ZIP/Postal Code entered; or contact support if you feel the information is correct but does not exist in the database.</source>
        <translation>Verifique o CEP/código postal da instituição informado ou entre em contato com o suporte se você acredita que a informação está correta, mas não existe no banco de dados.</translation>
    </message>
</context>
</TS>
