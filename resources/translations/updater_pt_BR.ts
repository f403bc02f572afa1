<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>UpdateFailCritical</name>
    <message>
        <location filename="../../src/updater/updatefailcritical.cpp" line="15"/>
        <source>Try restore again</source>
        <translation>Tentar restaurar novamente</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatefailcritical.cpp" line="16"/>
        <source>Download Manually</source>
        <translation>Baixar manualmente</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatefailcritical.cpp" line="19"/>
        <source>Restore error</source>
        <translation>Erro na restauração</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatefailcriticalform.h" line="55"/>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatefailcriticalform.h" line="56"/>
        <source>An error occurred while restoring %1 to a previous version.</source>
        <translation>Ocorreu um erro ao restaurar o %1 para uma versão anterior.</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatefailcriticalform.h" line="57"/>
        <source>You can choose to try restore again or quit and manually download %1 from %2.</source>
        <translation>Você pode tentar restaurar novamente ou sair e baixar o %1 manualmente em %2.</translation>
    </message>
</context>
<context>
    <name>UpdateFailWarning</name>
    <message>
        <location filename="../../src/updater/updatefailwarning.cpp" line="15"/>
        <source>Try Again</source>
        <translation>Tentar novamente</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatefailwarning.cpp" line="16"/>
        <source>Download Manually</source>
        <translation>Baixar manualmente</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatefailwarning.cpp" line="19"/>
        <source>Update error</source>
        <translation>Erro na atualização</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatefailwarningform.h" line="55"/>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatefailwarningform.h" line="56"/>
        <source>An error occurred during the update process.</source>
        <translation>Ocorreu um erro durante o processo de atualização.</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatefailwarningform.h" line="57"/>
        <source>You can choose to try again to update, cancel updating, or quit and download %1 manually.</source>
        <translation>Você pode tentar atualizar novamente, cancelar a atualização ou sair e baixar o %1 manualmente.</translation>
    </message>
</context>
<context>
    <name>UpdaterGUI</name>
    <message>
        <location filename="../../src/updater/updatergui.ui" line="18"/>
        <source>Update Tallyo</source>
        <translation>Atualizar o Tallyo</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.ui" line="48"/>
        <location filename="../../src/updater/updatergui.cpp" line="33"/>
        <source>Checking for available updates ...</source>
        <translation>Procurando atualizações disponíveis ...</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.ui" line="55"/>
        <source>Updates will replace your current version. 
Your class data and settings are not overwritten and you can choose to archive current version.</source>
        <translation>As atualizações substituirão a sua versão atual. 
Os dados e as configurações das suas turmas não são sobrescritos e você pode optar por arquivar a versão atual.</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.ui" line="94"/>
        <source>Close automatically Scorvel</source>
        <translation>Fechar o Scorvel automaticamente</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.ui" line="99"/>
        <source>Archive current version</source>
        <translation>Arquivar a versão atual</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.ui" line="127"/>
        <location filename="../../src/updater/updatergui.cpp" line="110"/>
        <location filename="../../src/updater/updatergui.cpp" line="288"/>
        <source>Show Details</source>
        <translation>Mostrar detalhes</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.ui" line="139"/>
        <location filename="../../src/updater/updatergui.cpp" line="109"/>
        <source>Not Now</source>
        <translation>Agora não</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.ui" line="145"/>
        <location filename="../../src/updater/updatergui.cpp" line="108"/>
        <source>Update</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="28"/>
        <source>Update %1</source>
        <translation>Atualizar o %1</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="29"/>
        <source>Cancel update</source>
        <translation>Cancelar a atualização</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="32"/>
        <source>MB</source>
        <comment>MegaByte abbreviation</comment>
        <translation>MB</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="34"/>
        <source>Your %1 software is up to date.</source>
        <translation>O seu software %1 está atualizado.</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="35"/>
        <source>A new version of %1 is available. 
Would you like to download it now?</source>
        <translation>Uma nova versão do %1 está disponível. 
Deseja baixá-la agora?</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="37"/>
        <source>Your class data and settings will not be overwritten and your current version will be archived to allow you to easily revert back if needed.</source>
        <translation>Os dados e as configurações das suas turmas não serão sobrescritos e a sua versão atual será arquivada para que você possa voltar a ela facilmente, se necessário.</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="39"/>
        <source>%1 v%2 
This version of the software is the most current version at this time.</source>
        <translation>%1 v%2 
Esta é a versão mais recente do software no momento.</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="43"/>
        <location filename="../../src/updater/updatergui.cpp" line="314"/>
        <source>%1 Software Update</source>
        <translation>Atualização de software do %1</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="110"/>
        <location filename="../../src/updater/updatergui.cpp" line="288"/>
        <source>Hide Details</source>
        <translation>Ocultar detalhes</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="132"/>
        <source>Software update error</source>
        <translation>Erro na atualização do software</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="133"/>
        <source>An error occurred when trying to contact the update server.

Update canceled.</source>
        <translation>Ocorreu um erro ao tentar contatar o servidor de atualizações.

Atualização cancelada.</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="155"/>
        <source>Warning: not enough space on disk</source>
        <translation>Aviso: espaço insuficiente no disco</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="156"/>
        <source>More space is required to perform the update.</source>
        <translation>É necessário mais espaço para realizar a atualização.</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="183"/>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="215"/>
        <source>Downloading ...</source>
        <translation>Baixando ...</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="216"/>
        <location filename="../../src/updater/updatergui.cpp" line="319"/>
        <source>Cancel Update</source>
        <translation>Cancelar atualização</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="243"/>
        <source>Installing ...</source>
        <translation>Instalando ...</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="315"/>
        <source>The %1 application must be closed before the update can be downloaded.</source>
        <translation>O aplicativo %1 precisa ser fechado antes que a atualização possa ser baixada.</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="317"/>
        <source>%1 will be closed if you choose to continue with installation process.</source>
        <translation>O %1 será fechado se você optar por continuar com o processo de instalação.</translation>
    </message>
    <message>
        <location filename="../../src/updater/updatergui.cpp" line="320"/>
        <source>Close %1 and Update</source>
        <translation>Fechar o %1 e atualizar</translation>
    </message>
</context>
</TS>
