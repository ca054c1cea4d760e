<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>CustomCheckBox</name>
    <message>
        <source>CheckBox</source>
        <translation>Флажок</translation>
    </message>
</context>
<context>
    <name>CustomContextMenuButton</name>
    <message>
        <source> already exists, please check it!</source>
        <translation> уже существует, проверьте!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disk space is not enough!</source>
        <translation>Недостаточно места на диске!</translation>
    </message>
    <message>
        <source>Recording failed!</source>
        <translation>Ошибка записи!</translation>
    </message>
    <message>
        <source>Screenshot has been saved to </source>
        <translation>Снимок экрана сохранён в </translation>
    </message>
    <message>
        <source>Screenshot failed!</source>
        <translation>Не удалось сделать снимок экрана!</translation>
    </message>
    <message>
        <source>Video has been saved to </source>
        <translation>Видео сохранено в </translation>
    </message>
    <message>
        <source>Position </source>
        <translation>Позиция</translation>
    </message>
    <message>
        <source>The application only supports up to 6 preset positions</source>
        <translation>Можно сохранить не более шести предустановленных позиций</translation>
    </message>
    <message>
        <source>parse json failed! </source>
        <translation>Ошибка данных</translation>
    </message>
</context>
<context>
    <name>Webcam::BeginnerGuide</name>
    <message>
        <source>Click to turn on/off the automatic tracking function, the camera will automatically follow the target</source>
        <translation>Нажмите, чтобы включить или выключить автоматическое слежение: камера будет автоматически следовать за объектом</translation>
    </message>
    <message>
        <source>Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard</source>
        <translation>Нажмите, чтобы включить или выключить режим доски: камера будет автоматически захватывать доску</translation>
    </message>
    <message>
        <source>Click to turn on/off the overhead shot mode</source>
        <translation>Нажмите, чтобы включить или выключить режим съёмки сверху</translation>
    </message>
    <message>
        <source>Click to turn on/off the deskview mode</source>
        <translation>Нажмите, чтобы включить или выключить режим вида на стол</translation>
    </message>
</context>
<context>
    <name>Webcam::QmlHelper</name>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
</context>
</TS>
