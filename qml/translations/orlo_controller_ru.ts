<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Проверка...</translation>
    </message>
    <message>
        <source>Current bit Latest version</source>
        <translation>Установлена последняя версия</translation>
    </message>
    <message>
        <source>Download </source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Help Zentavix improve user experience</source>
        <translation>Помогите нам сделать программу лучше</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Отправляйте нам анонимные данные об использовании без личной информации, чтобы мы могли улучшать программу и ваш опыт работы с ней.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Политика конфиденциальности</translation>
    </message>
</context>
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
    <name>UpdateVersionInfoWin</name>
    <message>
        <source>Zentavix Orlo Controller </source>
        <translation>Zentavix Orlo Controller </translation>
    </message>
    <message>
        <source>Zentavix Orlo Firmware </source>
        <translation>Прошивка Zentavix Orlo </translation>
    </message>
    <message>
        <source>important update</source>
        <translation>Важное обновление</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Напомнить позже</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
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
