<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>InstructorRegistration</name>
    <message>
        <location filename="../../src/instructorreg/instructorregistration.cpp" line="50"/>
        <source>Please enter a valid e-mail address.</source>
        <translation>Please enter a valid e-mail address.</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistration.cpp" line="52"/>
        <source>Please enter a valid institution.</source>
        <translation>Please enter a valid institution.</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistration.cpp" line="54"/>
        <source>Could not connect to Tallyo. Please try again.</source>
        <translation>Could not connect to Tallyo. Please try again.</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationdialog.cpp" line="43"/>
        <source>Tallyo Classic</source>
        <translation>Tallyo Classic</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationdialog.cpp" line="46"/>
        <source>Can&apos;t find your institution?</source>
        <translation>Não encontrou sua instituição?</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationdialog.cpp" line="48"/>
        <source>Learn more</source>
        <translation>Saiba mais</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationdialog.cpp" line="218"/>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationdialog.cpp" line="218"/>
        <source>The registration could not be saved.</source>
        <translation>Não foi possível salvar o registro.</translation>
    </message>
</context>
<context>
    <name>InstructorRegistrationConfirm</name>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationconfirm.cpp" line="13"/>
        <source>Tallyo Classic</source>
        <translation>Tallyo Classic</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationconfirm.cpp" line="16"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Thank you for registering with Tallyo Classic&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Obrigado por se registrar no Tallyo Classic&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationconfirm.cpp" line="21"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;You can review and update your registration information at any point, by clicking on the registration tab within your settings.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Você pode revisar e atualizar suas informações de registro a qualquer momento, clicando na guia de registro nas suas configurações.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationconfirm.cpp" line="31"/>
        <source>Get Started</source>
        <translation>Começar</translation>
    </message>
</context>
<context>
    <name>Ui_InstructorRegistration</name>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationui.h" line="84"/>
        <source>Tallyo Classic</source>
        <translation>Tallyo Classic</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationui.h" line="85"/>
        <source>Register with Tallyo</source>
        <translation>Registre-se no Tallyo</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationui.h" line="86"/>
        <source>First Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationui.h" line="87"/>
        <source>Last Name</source>
        <translation>Sobrenome</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationui.h" line="88"/>
        <source>Email*</source>
        <translation>E-mail*</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationui.h" line="89"/>
        <source>Registering will make it easier for our support team to help you with any troubleshooting, as well as supply you with important product update information.</source>
        <translation>O registro facilitará o trabalho da nossa equipe de suporte para ajudá-lo a resolver problemas, além de permitir o envio de informações importantes sobre atualizações do produto.</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationui.h" line="92"/>
        <source>Remind me later</source>
        <translation>Lembrar mais tarde</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationui.h" line="93"/>
        <source>Register</source>
        <translation>Registrar</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationui.h" line="94"/>
        <source>Primary Institution*</source>
        <translation>Instituição principal*</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationui.h" line="95"/>
        <source>*Required</source>
        <translation>*Obrigatório</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationui.h" line="96"/>
        <source>Can&apos;t find your institution?</source>
        <translation>Não encontrou sua instituição?</translation>
    </message>
    <message>
        <location filename="../../src/instructorreg/instructorregistrationui.h" line="97"/>
        <source>Learn more</source>
        <translation>Saiba mais</translation>
    </message>
</context>
</TS>
