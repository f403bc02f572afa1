<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>CourseDetails</name>
    <message>
        <location filename="../../src/cloud/account/coursedetails.cpp" line="24"/>
        <source>Institution:</source>
        <translation>Instituição:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/coursedetails.cpp" line="26"/>
        <source>Course Name:</source>
        <translation>Nome do curso:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/coursedetails.cpp" line="28"/>
        <source>Course Discipline:</source>
        <translation>Disciplina do curso:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/coursedetails.cpp" line="31"/>
        <source>Course ID:</source>
        <translation>ID do curso:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/coursedetails.cpp" line="34"/>
        <source>Term:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/coursedetails.cpp" line="39"/>
        <source>Start Date:</source>
        <translation>Data de início:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/coursedetails.cpp" line="41"/>
        <source>End Date:</source>
        <translation>Data de término:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/coursedetails.cpp" line="47"/>
        <source>Meeting Times:</source>
        <translation>Horários das aulas:</translation>
    </message>
</context>
<context>
    <name>CreateInstructorAccount</name>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="51"/>
        <source>Please enter a valid e-mail address.</source>
        <translation>Digite um endereço de e-mail válido.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="56"/>
        <source>Password must be at least 8 characters.</source>
        <translation>A senha deve ter pelo menos 8 caracteres.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="61"/>
        <source>Passwords do not match.</source>
        <translation>As senhas não coincidem.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="66"/>
        <source>Could not connect to NIMBO. Please try again later.</source>
        <translation>Não foi possível conectar ao NIMBO. Tente novamente mais tarde.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="77"/>
        <source>Create your Tallyo account to enable Tallyo Nimbo</source>
        <translation>Crie sua conta Tallyo para ativar o Tallyo Nimbo</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="136"/>
        <source>Primary Institution*:</source>
        <translation>Instituição principal*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="146"/>
        <source>Can&apos;t find your institution?</source>
        <translation>Não encontra sua instituição?</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="152"/>
        <source>Primary Discipline:</source>
        <translation>Disciplina principal:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="156"/>
        <source>First Name*:</source>
        <translation>Nome*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="158"/>
        <source>Last Name*:</source>
        <translation>Sobrenome*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="160"/>
        <source>Email*:</source>
        <translation>E-mail*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="163"/>
        <source>Password*:</source>
        <translation>Senha*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="180"/>
        <source>8 characters</source>
        <translation>8 caracteres</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="181"/>
        <source>Uppercase letter</source>
        <translation>Letra maiúscula</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="182"/>
        <source>Lowercase letter</source>
        <translation>Letra minúscula</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="183"/>
        <source>Number or special character</source>
        <translation>Número ou caractere especial</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="184"/>
        <source>Confirm Password*:</source>
        <translation>Confirmar senha*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="194"/>
        <source>I agree to the &lt;a href=&quot;%1&quot;&gt;Privacy Policy&lt;/a&gt; and &lt;a href=&quot;%2&quot;&gt;Terms of Use&lt;/a&gt;.</source>
        <translation>Concordo com a &lt;a href=&quot;%1&quot;&gt;Política de Privacidade&lt;/a&gt; e os &lt;a href=&quot;%2&quot;&gt;Termos de Uso&lt;/a&gt;.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="202"/>
        <source>*Required</source>
        <translation>*Obrigatório</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="211"/>
        <source>Create</source>
        <translation>Criar</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/createinstructoraccount.cpp" line="378"/>
        <source>Could not save the Tallyo Nimbo account.</source>
        <translation>Não foi possível salvar a conta Tallyo Nimbo.</translation>
    </message>
</context>
<context>
    <name>DisableNimboPolling</name>
    <message>
        <location filename="../../src/cloud/account/disablenimbopolling.cpp" line="65"/>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/disablenimbopolling.cpp" line="66"/>
        <source>Are you sure you want to disable NIMBO Polling?</source>
        <translation>Tem certeza de que deseja desativar a votação NIMBO?</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/disablenimbopolling.cpp" line="67"/>
        <source>This course will be removed from NIMBO Polling and archived on our servers. Students will still have access to this course on their devices but will not be able to join sessions.</source>
        <translation>Este curso será removido da votação NIMBO e arquivado em nossos servidores. Os alunos ainda terão acesso a este curso em seus dispositivos, mas não poderão participar de sessões.</translation>
    </message>
</context>
<context>
    <name>EditInstructorAccount</name>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="53"/>
        <source>Please enter a valid e-mail address.</source>
        <translation>Digite um endereço de e-mail válido.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="58"/>
        <source>Password must be at least 8 characters.</source>
        <translation>A senha deve ter pelo menos 8 caracteres.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="63"/>
        <source>Password not recognized.</source>
        <translation>Senha não reconhecida.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="68"/>
        <source>Passwords do not match.</source>
        <translation>As senhas não coincidem.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="73"/>
        <source>Could not connect to NIMBO. Please try again later.</source>
        <translation>Não foi possível conectar ao NIMBO. Tente novamente mais tarde.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="87"/>
        <source>Edit your Tallyo account</source>
        <translation>Edite sua conta Tallyo</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="173"/>
        <source>Primary Institution*:</source>
        <translation>Instituição principal*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="183"/>
        <source>Can&apos;t find your institution?</source>
        <translation>Não encontra sua instituição?</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="189"/>
        <source>Primary Discipline:</source>
        <translation>Disciplina principal:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="193"/>
        <source>First Name*:</source>
        <translation>Nome*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="195"/>
        <source>Last Name*:</source>
        <translation>Sobrenome*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="197"/>
        <source>Email*:</source>
        <translation>E-mail*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="200"/>
        <source>Current Password*:</source>
        <translation>Senha atual*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="209"/>
        <source>&lt;a href=&apos;%1&apos;&gt;%2&lt;/a&gt;</source>
        <translation>&lt;a href=&apos;%1&apos;&gt;%2&lt;/a&gt;</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="209"/>
        <source>Forgot Password?</source>
        <translation>Esqueceu a senha?</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="211"/>
        <source>New Password*:</source>
        <translation>Nova senha*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="227"/>
        <source>8 characters</source>
        <translation>8 caracteres</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="228"/>
        <source>Uppercase letter</source>
        <translation>Letra maiúscula</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="229"/>
        <source>Lowercase letter</source>
        <translation>Letra minúscula</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="230"/>
        <source>Number or special character</source>
        <translation>Número ou caractere especial</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="231"/>
        <source>Confirm New Password*:</source>
        <translation>Confirmar nova senha*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="234"/>
        <source>*Required</source>
        <translation>*Obrigatório</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="252"/>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/editinstructoraccount.cpp" line="513"/>
        <source>Could not save the Tallyo Nimbo account.</source>
        <translation>Não foi possível salvar a conta Tallyo Nimbo.</translation>
    </message>
</context>
<context>
    <name>ForgotPassword</name>
    <message>
        <location filename="../../src/cloud/account/forgotpassword.cpp" line="27"/>
        <location filename="../../src/cloud/account/forgotpassword.cpp" line="29"/>
        <location filename="../../src/cloud/account/forgotpassword.cpp" line="121"/>
        <source>Forgot Password</source>
        <translation>Esqueci a senha</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/forgotpassword.cpp" line="34"/>
        <source>Enter the email associated with your Tallyo account and we will send an email with instructions on how to reset your password.</source>
        <translation>Digite o e-mail associado à sua conta Tallyo e enviaremos um e-mail com instruções para redefinir sua senha.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/forgotpassword.cpp" line="44"/>
        <source>Email:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/forgotpassword.cpp" line="55"/>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/forgotpassword.cpp" line="122"/>
        <source>An email has been sent with instructions
on how to reset your password. If you
don&apos;t receive an email shortly, please
 check your Spam or Junk mail folders.</source>
        <translation>Um e-mail foi enviado com instruções
sobre como redefinir sua senha. Se você
não receber o e-mail em breve, verifique
 suas pastas de spam ou lixo eletrônico.</translation>
    </message>
</context>
<context>
    <name>LoginNimboPollingAccount</name>
    <message>
        <location filename="../../src/cloud/account/loginnimbopollingaccount.cpp" line="37"/>
        <source>Sign In</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/loginnimbopollingaccount.cpp" line="38"/>
        <source>Create Account</source>
        <translation>Criar conta</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/loginnimbopollingaccount.cpp" line="41"/>
        <source>Forgot Password?</source>
        <translation>Esqueceu a senha?</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/loginnimbopollingaccount.cpp" line="65"/>
        <source>Sign in to your Tallyo account to enable Tallyo Nimbo</source>
        <translation>Entre na sua conta Tallyo para ativar o Tallyo Nimbo</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/loginnimbopollingaccount.cpp" line="72"/>
        <source>      Email:</source>
        <translation>      E-mail:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/loginnimbopollingaccount.cpp" line="76"/>
        <source>Password:</source>
        <translation>Senha:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/loginnimbopollingaccount.cpp" line="121"/>
        <source>Email id field cannot be blank.</source>
        <translation>O campo de e-mail não pode ficar em branco.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/loginnimbopollingaccount.cpp" line="126"/>
        <source>Password field cannot be blank.</source>
        <translation>O campo de senha não pode ficar em branco.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/loginnimbopollingaccount.cpp" line="141"/>
        <source>Could not save the Tallyo Nimbo account.</source>
        <translation>Não foi possível salvar a conta Tallyo Nimbo.</translation>
    </message>
</context>
<context>
    <name>NimboCourseSettingDetails</name>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="45"/>
        <source>Monday</source>
        <translation>Segunda-feira</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="46"/>
        <source>Tuesday</source>
        <translation>Terça-feira</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="47"/>
        <source>Wednesday</source>
        <translation>Quarta-feira</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="48"/>
        <source>Thursday</source>
        <translation>Quinta-feira</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="49"/>
        <source>Friday</source>
        <translation>Sexta-feira</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="50"/>
        <source>Saturday</source>
        <translation>Sábado</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="51"/>
        <source>Sunday</source>
        <translation>Domingo</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="63"/>
        <source>Could not connect to NIMBO. Please try again later.</source>
        <translation>Não foi possível conectar ao NIMBO. Tente novamente mais tarde.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="68"/>
        <source>New institutions are not supported at this time. Please use an existing institution provided in the &quot;Institution&quot; field.</source>
        <translation>No momento não é possível cadastrar novas instituições. Use uma instituição existente oferecida no campo &quot;Instituição&quot;.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="83"/>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="241"/>
        <source>Course Details</source>
        <translation>Detalhes do curso</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="86"/>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="258"/>
        <source>Can&apos;t find your institution?</source>
        <translation>Não encontra sua instituição?</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="90"/>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="90"/>
        <source>Create</source>
        <translation>Criar</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="241"/>
        <source>Institution*:</source>
        <translation>Instituição*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="241"/>
        <source>Course Discipline*:</source>
        <translation>Disciplina do curso*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="242"/>
        <source>Course Name*:</source>
        <translation>Nome do curso*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="242"/>
        <source>Start Date*:</source>
        <translation>Data de início*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="242"/>
        <source>End Date*:</source>
        <translation>Data de término*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="242"/>
        <source>Screenshots*:</source>
        <translation>Capturas de tela*:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="243"/>
        <source>Allow students to view screenshots of the question when:</source>
        <translation>Permitir que os alunos vejam capturas de tela da pergunta quando:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="243"/>
        <source>*Required</source>
        <translation>*Obrigatório</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="244"/>
        <source>Optional</source>
        <translation>Opcional</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="244"/>
        <source>Course ID:</source>
        <translation>ID do curso:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="244"/>
        <source>Term:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="244"/>
        <source>Meeting Times:</source>
        <translation>Horários das aulas:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="247"/>
        <source>Polling Starts</source>
        <translation>A votação começar</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="248"/>
        <source>Polling Ends</source>
        <translation>A votação terminar</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="249"/>
        <source>Do not allow</source>
        <translation>Não permitir</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbocoursesettingdetails.cpp" line="616"/>
        <source>Could not save the course settings.</source>
        <translation>Não foi possível salvar as configurações do curso.</translation>
    </message>
</context>
<context>
    <name>NimboPollingPage</name>
    <message>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="136"/>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="137"/>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="138"/>
        <source>NIMBO Logo</source>
        <translation>Logotipo NIMBO</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="139"/>
        <source>Enabling your course for Tallyo Nimbo allows students to vote in polls using their smart phones, laptops, and tablets. Tallyo Nimbo can be used alongside Tallyo remotes in your class as long as you have a base receiver attached to your computer. Check with your IT administrator to verify that your classroom meets network requirements to support Tallyo Nimbo.</source>
        <translation>Ativar seu curso para o Tallyo Nimbo permite que os alunos votem usando seus smartphones, notebooks e tablets. O Tallyo Nimbo pode ser usado junto com os controles Tallyo em sua aula, desde que haja um receptor base conectado ao seu computador. Consulte o administrador de TI para verificar se sua sala de aula atende aos requisitos de rede do Tallyo Nimbo.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="144"/>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="175"/>
        <source>Enable</source>
        <translation>Ativar</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="145"/>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="154"/>
        <source>Learn more</source>
        <translation>Saiba mais</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="146"/>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="147"/>
        <source>Course Details</source>
        <translation>Detalhes do curso</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="148"/>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="149"/>
        <source>Disable</source>
        <translation>Desativar</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="190"/>
        <source>Edit Account</source>
        <translation>Editar conta</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/nimbopollingpage.cpp" line="270"/>
        <source>Could not save the course settings.</source>
        <translation>Não foi possível salvar as configurações do curso.</translation>
    </message>
</context>
<context>
    <name>ValidatePassword</name>
    <message>
        <location filename="../../src/cloud/account/validatepassword.cpp" line="18"/>
        <source>Passwords do not match.</source>
        <translation>As senhas não coincidem.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/validatepassword.cpp" line="27"/>
        <source>Please Enter Your Password to Edit This Course</source>
        <translation>Digite sua senha para editar este curso</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/validatepassword.cpp" line="29"/>
        <source>Please enter your password to edit this course.</source>
        <translation>Digite sua senha para editar este curso.</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/validatepassword.cpp" line="35"/>
        <source>Email:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/validatepassword.cpp" line="40"/>
        <source>Password:</source>
        <translation>Senha:</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/validatepassword.cpp" line="49"/>
        <source>Forgot Password?</source>
        <translation>Esqueceu a senha?</translation>
    </message>
    <message>
        <location filename="../../src/cloud/account/validatepassword.cpp" line="66"/>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
</context>
<context>
    <name>AllCoursesClickerNimboSettings</name>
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
</context>
<context>
    <name>TallyoNimboSettings</name>
    <message>
        <source>Tallyo Vu Settings</source>
        <translation>Configurações do Tallyo Vu</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Tallyo NIMBO Network Connection Error</source>
        <translation>Erro de conexão de rede do Tallyo NIMBO</translation>
    </message>
    <message>
        <source>There was an error connecting to the network. Check your connection and try again.</source>
        <translation>Ocorreu um erro ao conectar à rede. Verifique sua conexão e tente novamente.</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Mobile</source>
        <translation>Celular</translation>
    </message>
</context>
</TS>
