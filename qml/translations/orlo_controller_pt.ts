<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>BeginnerGuide</name>
    <message>
        <source>Next</source>
        <translation>Próximo</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>CustomCheckBox</name>
    <message>
        <source>CheckBox</source>
        <translation>Caixa de seleção</translation>
    </message>
</context>
<context>
    <name>CustomContextMenuButton</name>
    <message>
        <source> already exists, please check it!</source>
        <translation> já existe, verifique!</translation>
    </message>
</context>
<context>
    <name>DragGuide</name>
    <message>
        <source>PTZ Control</source>
        <translation>Controle PTZ</translation>
    </message>
    <message>
        <source>Drag preview to control the gimbal</source>
        <translation>Arraste a pré-visualização para controlar o gimbal</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>scroll mouse wheel to zoom</source>
        <translation>Role a roda do mouse para aplicar zoom</translation>
    </message>
    <message>
        <source>I know it</source>
        <translation>Entendi</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disk space is not enough!</source>
        <translation>Espaço em disco insuficiente!</translation>
    </message>
    <message>
        <source>Recording failed!</source>
        <translation>Falha na gravação!</translation>
    </message>
    <message>
        <source>Screenshot has been saved to </source>
        <translation>Captura de tela salva em </translation>
    </message>
    <message>
        <source>Screenshot failed!</source>
        <translation>Falha na captura de tela!</translation>
    </message>
    <message>
        <source>Video has been saved to </source>
        <translation>Vídeo salvo em </translation>
    </message>
    <message>
        <source>Position </source>
        <translation>Posição</translation>
    </message>
    <message>
        <source>The application only supports up to 6 preset positions</source>
        <translation>É possível salvar no máximo seis posições predefinidas</translation>
    </message>
    <message>
        <source>parse json failed! </source>
        <translation>Erro de dados</translation>
    </message>
</context>
<context>
    <name>Webcam::BeginnerGuide</name>
    <message>
        <source>Click to turn on/off the automatic tracking function, the camera will automatically follow the target</source>
        <translation>Clique para ativar ou desativar o rastreamento automático; a câmera seguirá o alvo automaticamente</translation>
    </message>
    <message>
        <source>Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard</source>
        <translation>Clique para ativar ou desativar o modo quadro branco; a câmera enquadrará o quadro branco automaticamente</translation>
    </message>
    <message>
        <source>Click to turn on/off the overhead shot mode</source>
        <translation>Clique para ativar ou desativar o modo de vista superior</translation>
    </message>
    <message>
        <source>Click to turn on/off the deskview mode</source>
        <translation>Clique para ativar ou desativar o modo de visão da mesa</translation>
    </message>
</context>
<context>
    <name>Webcam::QmlHelper</name>
    <message>
        <source>Rename</source>
        <translation>Renomear</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Atualizar</translation>
    </message>
</context>
<context>
    <name>Webcam::SystemTrayIcon</name>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>Show Main Window</source>
        <translation>Mostrar janela principal</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>Mostrar barra de ferramentas</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Program is minimized to tray</source>
        <translation>O programa foi minimizado para a bandeja</translation>
    </message>
</context>
<context>
    <name>ImageAdjust</name>
    <message>
        <source>Auto exposure</source>
        <translation>Exposição automática</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>Velocidade do obturador</translation>
    </message>
    <message>
        <source>Exposure Curve</source>
        <translation>Curva de exposição</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Redefinir</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Compensation</source>
        <translation>Compensação</translation>
    </message>
    <message>
        <source>Auto White Balance</source>
        <translation>Balanço de branco automático</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatura</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brilho</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturação</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Nitidez</translation>
    </message>
    <message>
        <source>Set to startup param</source>
        <translation>Salvar como parâmetros de inicialização</translation>
    </message>
</context>
<context>
    <name>PTZControl</name>
    <message>
        <source>Preset Position</source>
        <translation>Posição predefinida</translation>
    </message>
    <message>
        <source>Position </source>
        <translation>Posição </translation>
    </message>
</context>
<context>
    <name>PTZController</name>
    <message>
        <source>Auto Focus</source>
        <translation>Foco automático</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Foco manual</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>Redefinir</translation>
    </message>
</context>
<context>
    <name>MoreSettings</name>
    <message>
        <source>Gesture Settings</source>
        <translation>Configurações de gestos</translation>
    </message>
    <message>
        <source>Gesture Guide</source>
        <translation>Guia de gestos</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Rastreamento automático</translation>
    </message>
    <message>
        <source>Palm</source>
        <translation>Palma</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Quadro branco</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Tracking Settings</source>
        <translation>Configurações de rastreamento</translation>
    </message>
    <message>
        <source>Tracking Speed</source>
        <translation>Velocidade de rastreamento</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rápido</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lento</translation>
    </message>
    <message>
        <source>Enable auto-tracking</source>
        <translation>Ativar rastreamento automático</translation>
    </message>
    <message>
        <source>Orlo will start tracking when you manual adjust the gimbal towards someone.</source>
        <translation>O Orlo começará a rastrear quando você ajustar manualmente o gimbal em direção a alguém.</translation>
    </message>
    <message>
        <source>Enable single-tap tracking</source>
        <translation>Ativar rastreamento com um toque</translation>
    </message>
    <message>
        <source>Single tap orlo to start tracking</source>
        <translation>Toque no Orlo uma vez para iniciar ou parar o rastreamento.</translation>
    </message>
    <message>
        <source>AI Zoom</source>
        <translation>Zoom com IA</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>Cabeça</translation>
    </message>
    <message>
        <source>Half body</source>
        <translation>Meio corpo</translation>
    </message>
    <message>
        <source>Whole body</source>
        <translation>Corpo inteiro</translation>
    </message>
    <message>
        <source>Other Settings</source>
        <translation>Outras configurações</translation>
    </message>
    <message>
        <source>Anti-Flicker</source>
        <translation>Antioscilação</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Camera Focus</source>
        <translation>Foco da câmera</translation>
    </message>
    <message>
        <source>Auto Focus</source>
        <translation>Foco automático</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Foco manual</translation>
    </message>
    <message>
        <source>Streamer Mode</source>
        <translation>Modo streamer</translation>
    </message>
    <message>
        <source>Enables Portrait Mode (9:16) and 50/60fps in streaming software.</source>
        <translation>Ativa o modo retrato (9:16) e 50/60 fps em softwares de transmissão.</translation>
    </message>
    <message>
        <source>Smart Adjustment</source>
        <translation>Ajuste inteligente</translation>
    </message>
    <message>
        <source>After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle</source>
        <translation>Depois que o vídeo for ligado, a câmera procurará rostos em uma pequena área e se ajustará ao melhor ângulo de visão</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR is not supported in 4K or 50/60fps mode.</source>
        <translation>O HDR não é compatível com 4K ou 50/60 fps.</translation>
    </message>
    <message>
        <source>Mirror Image</source>
        <translation>Imagem espelhada</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Número de série</translation>
    </message>
    <message>
        <source>Factory reset</source>
        <translation>Redefinir</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Rastreamento</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Modo aéreo</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Modo visão da mesa</translation>
    </message>
    <message>
        <source>more settings</source>
        <translation>Mais configurações</translation>
    </message>
</context>
<context>
    <name>GestureGuide</name>
    <message>
        <source>Gesture controls</source>
        <translation>Controlo por gestos</translation>
    </message>
    <message>
        <source>Using gestures to control the gimbal is more convenient, try it out.</source>
        <translation>Controle a Orlo com gestos para mais comodidade, experimente.</translation>
    </message>
    <message>
        <source>Move mouse to view the tutorial</source>
        <translation>Passe o rato sobre um gesto para ver o tutorial</translation>
    </message>
    <message>
        <source>Please note hand should not cover your face.</source>
        <translation>Tenha cuidado para não tapar o rosto com a mão</translation>
    </message>
    <message>
        <source>zoom will stop when hand or face is moving out of the frame</source>
        <translation>O zoom para quando a mão ou o rosto saem do enquadramento</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Seguimento automático</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Quadro branco</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Verificar atualizações</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Verificando...</translation>
    </message>
    <message>
        <source>Current bit Latest version</source>
        <translation>Versão mais recente instalada</translation>
    </message>
    <message>
        <source>Download </source>
        <translation>Baixar</translation>
    </message>
    <message>
        <source>Help Zentavix improve user experience</source>
        <translation>Ajude-nos a melhorar sua experiência</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Envie-nos dados de uso anônimos que não contêm informações pessoais para que possamos melhorar nosso software e sua experiência.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de privacidade</translation>
    </message>
</context>
<context>
    <name>UpdateVersionInfoWin</name>
    <message>
        <source>Zentavix Orlo Controller </source>
        <translation>Zentavix Orlo Controller </translation>
    </message>
    <message>
        <source>Zentavix Orlo Firmware </source>
        <translation>Firmware Zentavix Orlo </translation>
    </message>
    <message>
        <source>important update</source>
        <translation>Atualização importante</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Lembrar mais tarde</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Baixar</translation>
    </message>
</context>
<context>
    <name>DefHotKeyEditor</name>
    <message>
        <source>Key in shortcut</source>
        <translation>Inserir atalho</translation>
    </message>
    <message>
        <source>Click to edit</source>
        <translation>Clique para editar</translation>
    </message>
</context>
<context>
    <name>HotKeySettings</name>
    <message>
        <source>Hot Key</source>
        <translation>Teclas de atalho</translation>
    </message>
    <message>
        <source>global wakeup</source>
        <translation>Ativação global</translation>
    </message>
    <message>
        <source>If it is enabled, it will listen globally, otherwise it will only listen locally.</source>
        <translation>Se ativado, os atalhos funcionam em todo o sistema; caso contrário, apenas nesta aplicação.</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Função</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Rastreamento</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Quadro branco</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Vista superior</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Vista da mesa</translation>
    </message>
    <message>
        <source>Gimbal Up</source>
        <translation>Gimbal para cima</translation>
    </message>
    <message>
        <source>Gimbal Down</source>
        <translation>Gimbal para baixo</translation>
    </message>
    <message>
        <source>Gimbal Left</source>
        <translation>Gimbal para a esquerda</translation>
    </message>
    <message>
        <source>Gimbal Right</source>
        <translation>Gimbal para a direita</translation>
    </message>
    <message>
        <source>Gimbal Reset</source>
        <translation>Repor gimbal</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Aproximar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Afastar</translation>
    </message>
    <message>
        <source>Preset Position</source>
        <translation>Posição predefinida</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Dispositivo</translation>
    </message>
    <message>
        <source>Switch Toolbar Mode</source>
        <translation>Alternar modo barra de ferramentas</translation>
    </message>
</context>
<context>
    <name>DefCamera</name>
    <message>
        <source>Preview is closed!</source>
        <translation>Pré-visualização desligada</translation>
    </message>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>A câmera está sendo usada por outro aplicativo.</translation>
    </message>
    <message>
        <source>Not detected Zentavix orlo</source>
        <translation>Zentavix Orlo não detectada</translation>
    </message>
    <message>
        <source>Preview On</source>
        <translation>Ligar pré-visualização</translation>
    </message>
    <message>
        <source>Preview Off</source>
        <translation>Desligar pré-visualização</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Rastreamento</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Quadro branco</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Captura de tela</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Modo aéreo</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Modo visão da mesa</translation>
    </message>
    <message>
        <source>record</source>
        <translation>Gravar vídeo</translation>
    </message>
</context>
<context>
    <name>Previewer2</name>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>A câmera está sendo usada por outro aplicativo</translation>
    </message>
    <message>
        <source>Preview is closed!</source>
        <translation>Pré-visualização desligada</translation>
    </message>
</context>
<context>
    <name>TrackingPreviewer</name>
    <message>
        <source>AI Zoom</source>
        <translation>Zoom com IA</translation>
    </message>
</context>
<context>
    <name>BalloonToolTips</name>
    <message>
        <source>please turn off the preview when using other software</source>
        <translation>Ao usar a Orlo com outro software, desligue a pré-visualização no Orlo Controller.</translation>
    </message>
</context>
<context>
    <name>DefSoftwareSettingList</name>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>Teclas de atalho</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Log Directory</source>
        <translation>Pasta de registros</translation>
    </message>
    <message>
        <source>Camera Log Directory</source>
        <translation>Pasta de registros da câmera</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Desenvolvedor</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>PTZ Control</source>
        <translation>Controle do gimbal</translation>
    </message>
    <message>
        <source>Adjust Image</source>
        <translation>Configurações de imagem</translation>
    </message>
    <message>
        <source>More Settings</source>
        <translation>Mais configurações</translation>
    </message>
</context>
<context>
    <name>DefMessageBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>Não lembrar novamente</translation>
    </message>
</context>
<context>
    <name>DefPopup</name>
    <message>
        <source>Do you want to restore the initial Settings?</source>
        <translation>Deseja restaurar as configurações originais?</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Redefinir</translation>
    </message>
    <message>
        <source>This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.</source>
        <translation>Este modo não é recomendado para uso com software de videoconferência. A orientação 9:16 e 50/60 fps devem ser ativados no software de transmissão ao vivo de sua preferência.</translation>
    </message>
    <message>
        <source>Switching to Toolbar will quit recording, are you sure to continue?</source>
        <translation>Mudar para a barra de ferramentas encerrará a gravação. Deseja continuar?</translation>
    </message>
    <message>
        <source>Exiting the application will quit recording, are you sure to continue?</source>
        <translation>Sair do aplicativo encerrará a gravação. Deseja continuar?</translation>
    </message>
    <message>
        <source>Closing Main Window will quit recording, are you sure to continue?</source>
        <translation>Fechar a janela principal encerrará a gravação. Deseja continuar?</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.2.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Esta função requer o firmware 1.1.2 ou superior. Baixe a versão mais recente em &quot;Mais configurações&quot;.</translation>
    </message>
    <message>
        <source>Failed to enter Whiteboard mode!</source>
        <translation>Não foi possível entrar no modo Quadro branco. Verifique se o quadro está a até 3 m (10 ft) da Orlo.</translation>
    </message>
    <message>
        <source>DeskView dewarp failed.</source>
        <translation>Falha no DeskView. Incline a Orlo um pouco mais para a frente e tente o modo DeskView novamente.</translation>
    </message>
    <message>
        <source>Ready to reboot Orlo to enter read only USB flash drive mode</source>
        <translation>Pronto. Reinicie a Orlo para entrar no modo de unidade USB somente leitura.</translation>
    </message>
    <message>
        <source>Please copy the contents of the LOG folder in the disk named &apos;ZENTAVIX&apos; and send it to the Zentavix customer service staff to help you solve the problem</source>
        <translation>Copie o conteúdo da pasta LOG no disco chamado &quot;ZENTAVIX&quot; e envie-o ao atendimento ao cliente da Zentavix para ajudar a resolver o problema.</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.4.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Esta função requer o firmware 1.1.4 ou superior. Baixe a versão mais recente em &quot;Mais configurações&quot;.</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.3.1.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Esta função requer o firmware 1.3.1 ou superior. Baixe a versão mais recente em &quot;Mais configurações&quot;.</translation>
    </message>
    <message>
        <source>Are you willing to help us improve our user experience?</source>
        <translation>Você gostaria de nos ajudar a melhorar a experiência do usuário?</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Envie-nos dados de uso anônimos, sem nenhuma informação pessoal, para que possamos melhorar o software e a experiência do usuário.</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>Concordo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>SoftwareSettings</name>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Screenshot Save Path</source>
        <translation>Local das capturas de tela</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Dispositivo de áudio</translation>
    </message>
    <message>
        <source>Video storage directory</source>
        <translation>Local dos vídeos</translation>
    </message>
</context>
<context>
    <name>DefTextEditorSelector</name>
    <message>
        <source>Select Save Destination</source>
        <translation>Selecionar local</translation>
    </message>
</context>
<context>
    <name>DefOtaItem</name>
    <message>
        <source>Firmware Version</source>
        <translation>Versão do firmware</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Atualizar</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateProgress</name>
    <message>
        <source>Downloading...</source>
        <translation>Baixando...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Falha no download</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Preparando o envio do firmware...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Mantenha a webcam conectada.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Enviando o firmware...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Falha na atualização</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Atualizando...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>Isso pode levar alguns minutos.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Firmware atualizado com sucesso</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Reconecte a câmera e aguarde alguns minutos.</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Atualização</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>DevelopSettings</name>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>Microphone noise reduction</source>
        <translation>Redução de ruído do microfone</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Preparando o envio do firmware...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Mantenha a webcam conectada.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Enviando o firmware...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Falha na atualização</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Atualizando...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>Isso pode levar alguns minutos.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Firmware atualizado com sucesso</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Reconecte a câmera e aguarde alguns minutos.</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Desenvolvedor</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Atualização de firmware</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Selecionar</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>Escolha um arquivo</translation>
    </message>
    <message>
        <source>Firmware Bin File (*.bin)</source>
        <translation>Arquivo de firmware (*.bin)</translation>
    </message>
</context>
<context>
    <name>Webcam::AppSettings</name>
    <message>
        <source>Settings could not be saved</source>
        <translation>Não foi possível salvar as configurações</translation>
    </message>
</context>
</TS>
