<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>LMSLogin</name>
    <message>
        <location filename="../../src/lms/setup/lmslogin.ui" line="9"/>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogin.ui" line="20"/>
        <source>Log in to your learning management system</source>
        <translation>Entre no seu sistema de gestão de aprendizagem</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogin.ui" line="29"/>
        <source>LMS Username:</source>
        <translation>Usuário do LMS:</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogin.ui" line="43"/>
        <source>LMS Password:</source>
        <translation>Senha do LMS:</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogin.ui" line="60"/>
        <source>Security Key:</source>
        <translation>Chave de segurança:</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogin.ui" line="70"/>
        <source>&lt;a href=&quot;https://support.tallyo.invalid/lms/security-key&quot; style=&quot;font-family:Arial; font-size:13px; color:#0000ff; text-decoration:underline;&quot;&gt;What is this?&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;https://support.tallyo.invalid/lms/security-key&quot; style=&quot;font-family:Arial; font-size:13px; color:#0000ff; text-decoration:underline;&quot;&gt;O que é isto?&lt;/a&gt;</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogin.ui" line="86"/>
        <source>Save my credentials and automatically log me in to my LMS</source>
        <translation>Salvar minhas credenciais e entrar automaticamente no meu LMS</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogin.cpp" line="106"/>
        <source>Learning Management System</source>
        <translation>Sistema de Gestão de Aprendizagem</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogin.cpp" line="107"/>
        <source>Log In</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogin.cpp" line="109"/>
        <source>No Password, Single Sign On Enabled.</source>
        <translation>Sem senha, login único (SSO) ativado.</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogin.cpp" line="274"/>
        <source>Course not found in LMS</source>
        <translation>Curso não encontrado no LMS</translation>
    </message>
</context>
<context>
    <name>LMSSelectCourse</name>
    <message>
        <location filename="../../src/lms/setup/lmsselectcourse.ui" line="9"/>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsselectcourse.ui" line="15"/>
        <source>Select your course:</source>
        <translation>Selecione o seu curso:</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsselectcourse.ui" line="27"/>
        <source>Log Out</source>
        <translation>Sair</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsselectcourse.cpp" line="52"/>
        <source>Learning Management System</source>
        <translation>Sistema de Gestão de Aprendizagem</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsselectcourse.cpp" line="53"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsselectcourse.cpp" line="54"/>
        <source>Select</source>
        <translation>Selecionar</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsselectcourse.cpp" line="73"/>
        <source>Please select a course and try again.</source>
        <translation>Selecione um curso e tente novamente.</translation>
    </message>
</context>
<context>
    <name>LmsLoginBB_WhatIsThis</name>
    <message>
        <location filename="../../src/lms/setup/lmsloginbb_whatisthis.ui" line="9"/>
        <source>Learning Management System</source>
        <translation>Sistema de Gestão de Aprendizagem</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsloginbb_whatisthis.ui" line="14"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:16pt; color:#004080;&quot;&gt;How to find your Single Sign-On security key&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:16pt; color:#004080;&quot;&gt;Como encontrar a sua chave de segurança do login único (SSO)&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsloginbb_whatisthis.ui" line="19"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;To find your security key, log into your campus Blackboard server and click the &amp;quot;Tallyo Instructor Tools&amp;quot; link in the &amp;quot;Course Tools&amp;quot; panel.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Para encontrar a sua chave de segurança, entre no servidor Blackboard da sua instituição e clique no link &amp;quot;Tallyo Instructor Tools&amp;quot; do painel &amp;quot;Course Tools&amp;quot;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsloginbb_whatisthis.ui" line="48"/>
        <source>Copy the key from Blackboard and paste it into Tallyo. </source>
        <translation>Copie a chave do Blackboard e cole-a no Tallyo. </translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsloginbb_whatisthis.ui" line="69"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>LmsLoginCanvas</name>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas.ui" line="9"/>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas.ui" line="17"/>
        <source>Log in to your learning management system</source>
        <translation>Entre no seu sistema de gestão de aprendizagem</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas.ui" line="23"/>
        <source>&lt;a href=&quot;https://support.tallyo.invalid/lms/canvas-token&quot; style=&quot;font-family:Arial; font-size:13px; color:#0000ff;&quot;&gt;Reset Token&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;https://support.tallyo.invalid/lms/canvas-token&quot; style=&quot;font-family:Arial; font-size:13px; color:#0000ff;&quot;&gt;Redefinir token&lt;/a&gt;</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas.ui" line="44"/>
        <source>Automatically log me in to my LMS</source>
        <translation>Entrar automaticamente no meu LMS</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas.cpp" line="69"/>
        <location filename="../../src/lms/setup/lmslogincanvas.cpp" line="158"/>
        <location filename="../../src/lms/setup/lmslogincanvas.cpp" line="203"/>
        <source>Learning Management System</source>
        <translation>Sistema de Gestão de Aprendizagem</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas.cpp" line="148"/>
        <source>Internet connection is interrupted.</source>
        <translation>A conexão com a internet foi interrompida.</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas.cpp" line="149"/>
        <source>Tallyo cannot communicate with Canvas. Please check your internet connection and try again.</source>
        <translation>O Tallyo não consegue se comunicar com o Canvas. Verifique a sua conexão com a internet e tente novamente.</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas.cpp" line="234"/>
        <source>Access denied request cancelled by user.</source>
        <translation>Acesso negado: solicitação cancelada pelo usuário.</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas.cpp" line="332"/>
        <source>Course not found in LMS</source>
        <translation>Curso não encontrado no LMS</translation>
    </message>
</context>
<context>
    <name>LmsLoginCanvas_WhatIsThis</name>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas_whatisthis.ui" line="9"/>
        <source>Learning Management System</source>
        <translation>Sistema de Gestão de Aprendizagem</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas_whatisthis.ui" line="14"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:16pt; color:#004080;&quot;&gt;How to find your Single Sign-On security key&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:16pt; color:#004080;&quot;&gt;Como encontrar a sua chave de segurança do login único (SSO)&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas_whatisthis.ui" line="19"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;To find your security key, log into your campus Sakai server and go to the Tallyo section for your course. Click the &amp;quot;SSO Security Key&amp;quot; link in the page header to navigate to the page with your key.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Para encontrar a sua chave de segurança, entre no servidor Sakai da sua instituição e vá à seção do Tallyo do seu curso. Clique no link &amp;quot;SSO Security Key&amp;quot; no cabeçalho da página para abrir a página com a sua chave.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas_whatisthis.ui" line="48"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Copy the key from Sakai and paste it into Tallyo.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Copie a chave do Sakai e cole-a no Tallyo.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogincanvas_whatisthis.ui" line="69"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>LmsLoginD2L</name>
    <message>
        <location filename="../../src/lms/setup/lmslogind2l.ui" line="9"/>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogind2l.ui" line="14"/>
        <source>Log in to your learning management system</source>
        <translation>Entre no seu sistema de gestão de aprendizagem</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogind2l.ui" line="18"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Open your default browser and log into D2L using your D2L credentials before clicking &amp;quot;Login&amp;quot; below. &lt;/p&gt;&lt;p&gt;&lt;br/&gt;NOTE: if “Save my credentials and automatically log me into my LMS” is checked below, your D2L credentials can be saved after your first time using integrate wizard. Do not check this option if you wish to enter  your D2L credentials each time you use integrate wizard.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Abra o seu navegador padrão e entre no D2L com as suas credenciais do D2L antes de clicar em &amp;quot;Entrar&amp;quot; abaixo. &lt;/p&gt;&lt;p&gt;&lt;br/&gt;OBSERVAÇÃO: se “Salvar minhas credenciais e entrar automaticamente no meu LMS” estiver marcado abaixo, as suas credenciais do D2L poderão ser salvas depois do primeiro uso do assistente de integração. Não marque esta opção se quiser informar as suas credenciais do D2L a cada uso do assistente de integração.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogind2l.ui" line="24"/>
        <source>Save my credentials and automatically log me in to my LMS</source>
        <translation>Salvar minhas credenciais e entrar automaticamente no meu LMS</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogind2l.cpp" line="68"/>
        <source>Learning Management System</source>
        <translation>Sistema de Gestão de Aprendizagem</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogind2l.cpp" line="69"/>
        <location filename="../../src/lms/setup/lmslogind2l.cpp" line="128"/>
        <source>Log In</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmslogind2l.cpp" line="156"/>
        <source>Course not found in LMS</source>
        <translation>Curso não encontrado no LMS</translation>
    </message>
</context>
<context>
    <name>LmsLoginMoodle_WhatIsThis</name>
    <message>
        <location filename="../../src/lms/setup/lmsloginmoodle_whatisthis.ui" line="9"/>
        <source>Learning Management System</source>
        <translation>Sistema de Gestão de Aprendizagem</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsloginmoodle_whatisthis.ui" line="14"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:16pt; color:#004080;&quot;&gt;How to find your Single Sign-On security key&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:16pt; color:#004080;&quot;&gt;Como encontrar a sua chave de segurança do login único (SSO)&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsloginmoodle_whatisthis.ui" line="19"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;To find your security key, log in to your campus Moodle server and look for the Tallyo block on your home page. Click the &amp;quot;Single Sign-On Security Key&amp;quot; link to navigate to the page with your key.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Para encontrar a sua chave de segurança, entre no servidor Moodle da sua instituição e procure o bloco do Tallyo na sua página inicial. Clique no link &amp;quot;Single Sign-On Security Key&amp;quot; para abrir a página com a sua chave.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsloginmoodle_whatisthis.ui" line="48"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Copy the key from Moodle and paste it into Tallyo.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Copie a chave do Moodle e cole-a no Tallyo.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsloginmoodle_whatisthis.ui" line="69"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>LmsLoginSupport</name>
    <message>
        <location filename="../../src/lms/setup/lmsloginsupport.cpp" line="34"/>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <location filename="../../src/lms/setup/lmsloginsupport.cpp" line="35"/>
        <source>%1 could not be written; your log-in settings were not saved.</source>
        <translation>Não foi possível gravar %1; as suas configurações de login não foram salvas.</translation>
    </message>
</context>
</TS>
