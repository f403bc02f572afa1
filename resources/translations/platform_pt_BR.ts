<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>WriteFailureBox</name>
    <message>
        <source>Unable to save session data. Tallyo keeps the votes of this class session and tries again when the next question is stored and when the class session ends.</source>
        <translation>Não foi possível salvar os dados da sessão. O Tallyo mantém os votos desta sessão de aula e tenta novamente quando a próxima pergunta for armazenada e quando a sessão de aula terminar.</translation>
    </message>
    <message>
        <source>Unable to save the course settings.</source>
        <translation>Não foi possível salvar as configurações do curso.</translation>
    </message>
    <message>
        <source>Unable to save the selected course.</source>
        <translation>Não foi possível salvar o curso selecionado.</translation>
    </message>
    <message>
        <source>Unable to save the account.</source>
        <translation>Não foi possível salvar a conta.</translation>
    </message>
    <message>
        <source>Unable to save the LMS settings.</source>
        <translation>Não foi possível salvar as configurações do LMS.</translation>
    </message>
    <message>
        <source>Unable to save screenshot.</source>
        <translation>Não foi possível salvar a captura de tela.</translation>
    </message>
    <message>
        <source>Unable to save session data at the end of the class session. Make room or make the folder writable, then choose Retry; Discard gives up the votes of this class session.</source>
        <translation>Não foi possível salvar os dados da sessão ao final da sessão de aula. Libere espaço ou permita a gravação na pasta e escolha Repetir; Descartar abandona os votos desta sessão de aula.</translation>
    </message>
    <message>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <source>&lt;div&gt;%1&lt;/div&gt;&lt;div&gt;Chances are that:&lt;ul&gt;&lt;li&gt;you do not have permission to write to the disk,&lt;/li&gt;&lt;li&gt;the disk is full,&lt;/li&gt;&lt;li&gt;or the file is in use by another application.&lt;/li&gt;&lt;/ul&gt;&lt;/div&gt;&lt;div&gt;File: %2&lt;/div&gt;&lt;br /&gt;&lt;div&gt;Please change your tallyo folder location or check with your system administrator.&lt;/div&gt;&lt;br /&gt;</source>
        <translation>&lt;div&gt;%1&lt;/div&gt;&lt;div&gt;Provavelmente:&lt;ul&gt;&lt;li&gt;você não tem permissão para gravar no disco,&lt;/li&gt;&lt;li&gt;o disco está cheio,&lt;/li&gt;&lt;li&gt;ou o arquivo está em uso por outro aplicativo.&lt;/li&gt;&lt;/ul&gt;&lt;/div&gt;&lt;div&gt;Arquivo: %2&lt;/div&gt;&lt;br /&gt;&lt;div&gt;Altere o local da sua pasta do tallyo ou consulte o administrador do sistema.&lt;/div&gt;&lt;br /&gt;</translation>
    </message>
</context>
</TS>
