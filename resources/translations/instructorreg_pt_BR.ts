<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>InstructorRegistration</name>
    <message>
        <source>Please enter a valid e-mail address.</source>
        <translation>Digite um endereço de e-mail válido.</translation>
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
        <source>Tallyo Classic</source>
        <translation>Tallyo Classic</translation>
    </message>
    <message>
        <source>Can&apos;t find your institution?</source>
        <translation>Não encontra sua instituição?</translation>
    </message>
    <message>
        <source>Learn more</source>
        <translation>Saiba mais</translation>
    </message>
    <message>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <source>The registration could not be saved.</source>
        <translation>Não foi possível salvar o registro.</translation>
    </message>
    <message>
        <source>Register with Tallyo</source>
        <translation>Registre-se no Tallyo</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Sobrenome</translation>
    </message>
    <message>
        <source>Email*</source>
        <translation>E-mail*</translation>
    </message>
    <message>
        <source>Registering will make it easier for our support team to help you with any troubleshooting, as well as supply you with important product update information.</source>
        <translation>O registro ajuda nossa equipe de suporte a resolver seus problemas e a enviar informações importantes sobre atualizações do produto.</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Lembrar mais tarde</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Registrar</translation>
    </message>
    <message>
        <source>Primary Institution*</source>
        <translation>Instituição principal*</translation>
    </message>
    <message>
        <source>*Required</source>
        <translation>*Obrigatório</translation>
    </message>
</context>
<context>
    <name>InstructorRegistrationConfirm</name>
    <message>
        <source>Tallyo Classic</source>
        <translation>Tallyo Classic</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Thank you for registering with Tallyo Classic&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Obrigado por se registrar no Tallyo Classic&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;You can review and update your registration information at any point, by clicking on the registration tab within your settings.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Você pode revisar e atualizar suas informações de registro a qualquer momento, clicando na guia de registro nas suas configurações.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Começar</translation>
    </message>
</context>
<context>
    <name>InstructorRegistrationPage</name>
    <message>
        <source>Can&apos;t find your institution?</source>
        <translation>Não encontra sua instituição?</translation>
    </message>
    <message>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <source>The registration could not be saved.</source>
        <translation>Não foi possível salvar o registro.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Send Anonymous Diagnostic Information</source>
        <translation>Enviar informações de diagnóstico anônimas</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Each install of Tallyo Classic has a specific ID, which is connected to the diagnostic data sent back to the Tallyo support team.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Cada instalação do Tallyo Classic tem um ID próprio, associado aos dados de diagnóstico enviados à equipe de suporte do Tallyo.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Send Diagnostic Information with Registration Info</source>
        <translation>Enviar informações de diagnóstico com os dados de registro</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Sobrenome</translation>
    </message>
    <message>
        <source>Email*</source>
        <translation>E-mail*</translation>
    </message>
    <message>
        <source>Primary Institution*</source>
        <translation>Instituição principal*</translation>
    </message>
    <message>
        <source>*Required</source>
        <translation>*Obrigatório</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;When you register Tallyo Classic using the fields above, we can associate diagnostic information to you, as a single user.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ao registrar o Tallyo Classic com os campos acima, podemos associar as informações de diagnóstico a você, como usuário individual.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;By registering, you are helping us to improve the Tallyo Classic product and experience.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ao se registrar, você nos ajuda a melhorar o produto e a experiência do Tallyo Classic.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Registration</source>
        <translation>Registro</translation>
    </message>
</context>
</TS>
