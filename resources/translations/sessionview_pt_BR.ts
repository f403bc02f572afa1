<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>GradebookResultsChart</name>
    <message>
        <location filename="../../src/gradebook/sessionview/gradebookresultschart.cpp" line="32"/>
        <source>View Chart</source>
        <translation>Ver gráfico</translation>
    </message>
</context>
<context>
    <name>QuestionImage</name>
    <message>
        <location filename="../../src/gradebook/sessionview/questionimage.cpp" line="60"/>
        <source>View Chart</source>
        <translation>Ver gráfico</translation>
    </message>
</context>
<context>
    <name>SessionSummary</name>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="94"/>
        <source>Session Summary</source>
        <translation>Resumo da sessão</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="95"/>
        <source>Course Title:</source>
        <translation>Título do curso:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="95"/>
        <source>Session Name:</source>
        <translation>Nome da sessão:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="96"/>
        <source>Number of Students:</source>
        <translation>Número de alunos:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="96"/>
        <source>Number of Questions:</source>
        <translation>Número de perguntas:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="97"/>
        <source>Session Date:</source>
        <translation>Data da sessão:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="97"/>
        <source>Session Time:</source>
        <translation>Hora da sessão:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="98"/>
        <source>Class Average:</source>
        <translation>Média da turma:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="98"/>
        <source>Total Points Available:</source>
        <translation>Total de pontos disponíveis:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="101"/>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="168"/>
        <source>Delete Session</source>
        <translation>Excluir sessão</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="136"/>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="171"/>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="172"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="172"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="183"/>
        <source>Are you sure you want to delete this session?</source>
        <translation>Tem certeza de que deseja excluir esta sessão?</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="196"/>
        <source>Could not connect to NIMBO. Please ensure you have an internet connection and try again. Your session will not be deleted.</source>
        <translation>Não foi possível conectar ao NIMBO. Verifique sua conexão com a internet e tente novamente. Sua sessão não será excluída.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="210"/>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionsummary.cpp" line="210"/>
        <source>The session file could not be marked deleted.</source>
        <translation>Não foi possível marcar o arquivo da sessão como excluído.</translation>
    </message>
</context>
<context>
    <name>SessionViewScoring</name>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="131"/>
        <source>Session Scoring</source>
        <translation>Pontuação da sessão</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="132"/>
        <source>Participation:</source>
        <translation>Participação:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="133"/>
        <source>Participants will earn</source>
        <translation>Os participantes ganharão</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="134"/>
        <source>participation points when they</source>
        <translation>pontos de participação quando</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="135"/>
        <source>respond to</source>
        <translation>responderem a</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="137"/>
        <source>Participation points are awarded all or nothing for each polling session.</source>
        <translation>Os pontos de participação são concedidos integralmente ou não são concedidos em cada sessão de votação.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="138"/>
        <source>Performance:</source>
        <translation>Desempenho:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="139"/>
        <source>Points for responding</source>
        <translation>Pontos por responder</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="140"/>
        <source>Points for correct response</source>
        <translation>Pontos por resposta correta</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="141"/>
        <source>Total possible points per question</source>
        <translation>Total de pontos possíveis por pergunta</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="142"/>
        <source>Limit the total performance points earned in a session to:</source>
        <translation>Limitar o total de pontos de desempenho ganhos em uma sessão a:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="173"/>
        <location filename="../../src/gradebook/sessionview/sessionviewscoring.cpp" line="267"/>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>SessionViewWindow</name>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="43"/>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="213"/>
        <source>Significant Figures:</source>
        <translation>Algarismos significativos:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="45"/>
        <source>Significant Characters:</source>
        <translation>Caracteres significativos:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="204"/>
        <source>MainWindow</source>
        <translation>Janela principal</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="205"/>
        <source>Question 2</source>
        <translation>Pergunta 2</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="206"/>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="53"/>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="65"/>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="92"/>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowtable.cpp" line="93"/>
        <source>Delete Question</source>
        <translation>Excluir pergunta</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="207"/>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowtable.cpp" line="94"/>
        <source>Delete question.</source>
        <translation>Excluir pergunta.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="208"/>
        <source>View Chart</source>
        <translation>Ver gráfico</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="209"/>
        <source>View actual results chart from polling session.</source>
        <translation>Ver o gráfico de resultados real da sessão de votação.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="210"/>
        <source>Question Type:</source>
        <translation>Tipo de pergunta:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="211"/>
        <source>Multiple Choice</source>
        <translation>Múltipla escolha</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="212"/>
        <source>Correct Answer:</source>
        <translation>Resposta correta:</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="214"/>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="215"/>
        <source>Course</source>
        <translation>Curso</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="216"/>
        <source>Session</source>
        <translation>Sessão</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="217"/>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="218"/>
        <source>Open Gradebook</source>
        <translation>Abrir o diário de notas</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="219"/>
        <source>Loan Clicker</source>
        <translation>Emprestar controle</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="220"/>
        <source>Delete Course</source>
        <translation>Excluir curso</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="221"/>
        <source>Start Session</source>
        <translation>Iniciar sessão</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="222"/>
        <source>Resume Session</source>
        <translation>Retomar sessão</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="223"/>
        <source>Tallyo Help</source>
        <translation>Ajuda do Tallyo</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="224"/>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="225"/>
        <source>Check for Update</source>
        <translation>Verificar atualizações</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="238"/>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="518"/>
        <source>Response</source>
        <translation>Resposta</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="239"/>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="519"/>
        <source>Vote %</source>
        <translation>% de votos</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="239"/>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="519"/>
        <source>Votes</source>
        <translation>Votos</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="239"/>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="520"/>
        <source>Points</source>
        <translation>Pontos</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="347"/>
        <source>Question</source>
        <translation>Pergunta</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="510"/>
        <source>Summary</source>
        <translation>Resumo</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="511"/>
        <source>Session Summary.</source>
        <translation>Resumo da sessão.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="514"/>
        <source>Scoring</source>
        <translation>Pontuação</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="515"/>
        <source>Session Scoring.</source>
        <translation>Pontuação da sessão.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindow.cpp" line="556"/>
        <source>UserGuide.pdf</source>
        <comment>User guide filename</comment>
        <translation>UserGuide.pdf</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="23"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="33"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="40"/>
        <source>Error writing to disk</source>
        <translation>Erro ao gravar no disco</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="40"/>
        <source>The session file could not be changed.</source>
        <translation>Não foi possível alterar o arquivo da sessão.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="41"/>
        <source>Session file damaged</source>
        <translation>Arquivo da sessão danificado</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="42"/>
        <source>The session file could not be read whole: part of it is damaged. Tallyo leaves it as it is, so the change was not made.</source>
        <translation>Não foi possível ler o arquivo da sessão por inteiro: parte dele está danificada. O Tallyo o mantém como está, por isso a alteração não foi feita.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="54"/>
        <source>Questions cannot be undeleted for students using NIMBO. Do you wish to undelete this question?</source>
        <translation>Perguntas não podem ser restauradas para alunos que usam o NIMBO. Deseja restaurar esta pergunta?</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="56"/>
        <source>Undelete</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="66"/>
        <source>Are you sure you want to delete this question? Deleting a question will permanently remove it along with all of the student data from the session.</source>
        <translation>Tem certeza de que deseja excluir esta pergunta? Excluir uma pergunta a removerá permanentemente junto com todos os dados dos alunos da sessão.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="68"/>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowdelete.cpp" line="92"/>
        <source>Could not connect to NIMBO. Please ensure you have an internet connection and try again. Your question will not be deleted.</source>
        <translation>Não foi possível conectar ao NIMBO. Verifique sua conexão com a internet e tente novamente. Sua pergunta não será excluída.</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowtable.cpp" line="93"/>
        <source>Undelete Question</source>
        <translation>Restaurar pergunta</translation>
    </message>
    <message>
        <location filename="../../src/gradebook/sessionview/sessionviewwindowtable.cpp" line="94"/>
        <source>Undelete question.</source>
        <translation>Restaurar pergunta.</translation>
    </message>
    <message>
        <source>(Deleted)</source>
        <translation>(Excluída)</translation>
    </message>
</context>
</TS>
