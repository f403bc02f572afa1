<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Error</name>
    <message>
        <source>&lt;div&gt;&lt;small&gt;%1&lt;/small&gt;&lt;/div&gt;&lt;div&gt;&lt;small&gt;Chances are that:&lt;ul&gt;&lt;li&gt;you do not have permission to write to the disk,&lt;/li&gt;&lt;li&gt;or the disk is full.&lt;/li&gt;&lt;/ul&gt;&lt;/small&gt;&lt;/div&gt;&lt;div&gt;Course folder: %2&lt;/div&gt;&lt;br /&gt;&lt;div&gt;&lt;small&gt;Please change your tallyo folder location or check with your system administrator.&lt;/small&gt;&lt;/div&gt;</source>
        <translation>&lt;div&gt;&lt;small&gt;%1&lt;/small&gt;&lt;/div&gt;&lt;div&gt;&lt;small&gt;Provavelmente:&lt;ul&gt;&lt;li&gt;você não tem permissão para gravar no disco,&lt;/li&gt;&lt;li&gt;ou o disco está cheio.&lt;/li&gt;&lt;/ul&gt;&lt;/small&gt;&lt;/div&gt;&lt;div&gt;Pasta do curso: %2&lt;/div&gt;&lt;br /&gt;&lt;div&gt;&lt;small&gt;Altere o local da sua pasta do Tallyo ou consulte o administrador do sistema.&lt;/small&gt;&lt;/div&gt;</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Select Answer Key</source>
        <translation>Selecionar gabarito</translation>
    </message>
</context>
</TS>
