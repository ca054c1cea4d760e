<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>BeginnerGuide</name>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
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
    <name>DragGuide</name>
    <message>
        <source>PTZ Control</source>
        <translation>Управление PTZ</translation>
    </message>
    <message>
        <source>Drag preview to control the gimbal</source>
        <translation>Перетаскивайте изображение, чтобы управлять подвесом</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>scroll mouse wheel to zoom</source>
        <translation>Прокрутите колесо мыши для масштабирования</translation>
    </message>
    <message>
        <source>I know it</source>
        <translation>Понятно</translation>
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
<context>
    <name>Webcam::SystemTrayIcon</name>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Show Main Window</source>
        <translation>Показать главное окно</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>Показать панель инструментов</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Program is minimized to tray</source>
        <translation>Программа свёрнута в трей</translation>
    </message>
</context>
<context>
    <name>ImageAdjust</name>
    <message>
        <source>Auto exposure</source>
        <translation>Автоэкспозиция</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>Выдержка</translation>
    </message>
    <message>
        <source>Exposure Curve</source>
        <translation>Кривая экспозиции</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Compensation</source>
        <translation>Экспокоррекция</translation>
    </message>
    <message>
        <source>Auto White Balance</source>
        <translation>Автобаланс белого</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Цветовая температура</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Контрастность</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Насыщенность</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Резкость</translation>
    </message>
    <message>
        <source>Set to startup param</source>
        <translation>Сохранить как параметры запуска</translation>
    </message>
</context>
<context>
    <name>PTZControl</name>
    <message>
        <source>Preset Position</source>
        <translation>Предустановка</translation>
    </message>
    <message>
        <source>Position </source>
        <translation>Позиция </translation>
    </message>
</context>
<context>
    <name>PTZController</name>
    <message>
        <source>Auto Focus</source>
        <translation>Автофокус</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Ручной фокус</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>Сбросить</translation>
    </message>
</context>
<context>
    <name>MoreSettings</name>
    <message>
        <source>Gesture Settings</source>
        <translation>Настройки жестов</translation>
    </message>
    <message>
        <source>Gesture Guide</source>
        <translation>Руководство по жестам</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Автоотслеживание</translation>
    </message>
    <message>
        <source>Palm</source>
        <translation>Ладонь</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Доска</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Tracking Settings</source>
        <translation>Настройки отслеживания</translation>
    </message>
    <message>
        <source>Tracking Speed</source>
        <translation>Скорость отслеживания</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Быстро</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычно</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Медленно</translation>
    </message>
    <message>
        <source>Enable auto-tracking</source>
        <translation>Включить автоотслеживание</translation>
    </message>
    <message>
        <source>Orlo will start tracking when you manual adjust the gimbal towards someone.</source>
        <translation>Orlo начнёт отслеживание, когда вы вручную повернёте подвес к человеку.</translation>
    </message>
    <message>
        <source>Enable single-tap tracking</source>
        <translation>Включить отслеживание одним касанием</translation>
    </message>
    <message>
        <source>Single tap orlo to start tracking</source>
        <translation>Коснитесь Orlo один раз, чтобы начать или остановить отслеживание.</translation>
    </message>
    <message>
        <source>AI Zoom</source>
        <translation>ИИ-масштаб</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>Голова</translation>
    </message>
    <message>
        <source>Half body</source>
        <translation>По пояс</translation>
    </message>
    <message>
        <source>Whole body</source>
        <translation>В полный рост</translation>
    </message>
    <message>
        <source>Other Settings</source>
        <translation>Другие настройки</translation>
    </message>
    <message>
        <source>Anti-Flicker</source>
        <translation>Подавление мерцания</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Camera Focus</source>
        <translation>Фокус камеры</translation>
    </message>
    <message>
        <source>Auto Focus</source>
        <translation>Автофокус</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>Ручной фокус</translation>
    </message>
    <message>
        <source>Streamer Mode</source>
        <translation>Режим стримера</translation>
    </message>
    <message>
        <source>Enables Portrait Mode (9:16) and 50/60fps in streaming software.</source>
        <translation>Включает портретный режим (9:16) и 50/60 кадров/с в программах для трансляций.</translation>
    </message>
    <message>
        <source>Smart Adjustment</source>
        <translation>Умная настройка</translation>
    </message>
    <message>
        <source>After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle</source>
        <translation>После включения видео камера ищет лица в небольшой области и выбирает наилучший ракурс</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR is not supported in 4K or 50/60fps mode.</source>
        <translation>HDR не поддерживается в режиме 4K или 50/60 кадров/с.</translation>
    </message>
    <message>
        <source>Mirror Image</source>
        <translation>Зеркальное изображение</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>Factory reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Отслеживание</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Режим съёмки сверху</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Режим обзора стола</translation>
    </message>
    <message>
        <source>more settings</source>
        <translation>Дополнительные настройки</translation>
    </message>
</context>
<context>
    <name>GestureGuide</name>
    <message>
        <source>Gesture controls</source>
        <translation>Управление жестами</translation>
    </message>
    <message>
        <source>Using gestures to control the gimbal is more convenient, try it out.</source>
        <translation>Управлять Orlo жестами удобнее — попробуйте.</translation>
    </message>
    <message>
        <source>Move mouse to view the tutorial</source>
        <translation>Наведите указатель на жест, чтобы посмотреть обучение</translation>
    </message>
    <message>
        <source>Please note hand should not cover your face.</source>
        <translation>Следите, чтобы рука не закрывала лицо</translation>
    </message>
    <message>
        <source>zoom will stop when hand or face is moving out of the frame</source>
        <translation>Зум остановится, когда рука или лицо выйдут из кадра</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>Автослежение</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Зум</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Доска</translation>
    </message>
</context>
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
    <name>DefHotKeyEditor</name>
    <message>
        <source>Key in shortcut</source>
        <translation>Введите сочетание клавиш</translation>
    </message>
    <message>
        <source>Click to edit</source>
        <translation>Нажмите, чтобы изменить</translation>
    </message>
</context>
<context>
    <name>HotKeySettings</name>
    <message>
        <source>Hot Key</source>
        <translation>Горячие клавиши</translation>
    </message>
    <message>
        <source>global wakeup</source>
        <translation>Глобальная активация</translation>
    </message>
    <message>
        <source>If it is enabled, it will listen globally, otherwise it will only listen locally.</source>
        <translation>Если включено, сочетания работают во всей системе, иначе только в этом приложении.</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Функция</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Слежение</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Доска</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Съёмка сверху</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Вид стола</translation>
    </message>
    <message>
        <source>Gimbal Up</source>
        <translation>Подвес вверх</translation>
    </message>
    <message>
        <source>Gimbal Down</source>
        <translation>Подвес вниз</translation>
    </message>
    <message>
        <source>Gimbal Left</source>
        <translation>Подвес влево</translation>
    </message>
    <message>
        <source>Gimbal Right</source>
        <translation>Подвес вправо</translation>
    </message>
    <message>
        <source>Gimbal Reset</source>
        <translation>Сброс подвеса</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Приблизить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Отдалить</translation>
    </message>
    <message>
        <source>Preset Position</source>
        <translation>Предустановка</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Switch Toolbar Mode</source>
        <translation>Режим панели инструментов</translation>
    </message>
</context>
<context>
    <name>DefCamera</name>
    <message>
        <source>Preview is closed!</source>
        <translation>Просмотр выключен</translation>
    </message>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>Камера используется другим приложением.</translation>
    </message>
    <message>
        <source>Not detected Zentavix orlo</source>
        <translation>Zentavix Orlo не обнаружена</translation>
    </message>
    <message>
        <source>Preview On</source>
        <translation>Включить просмотр</translation>
    </message>
    <message>
        <source>Preview Off</source>
        <translation>Выключить просмотр</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Отслеживание</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>Доска</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Снимок экрана</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>Режим съёмки сверху</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>Режим обзора стола</translation>
    </message>
    <message>
        <source>record</source>
        <translation>Записать видео</translation>
    </message>
</context>
<context>
    <name>Previewer2</name>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>Камера используется другим приложением</translation>
    </message>
    <message>
        <source>Preview is closed!</source>
        <translation>Просмотр выключен</translation>
    </message>
</context>
<context>
    <name>TrackingPreviewer</name>
    <message>
        <source>AI Zoom</source>
        <translation>ИИ-масштаб</translation>
    </message>
</context>
<context>
    <name>BalloonToolTips</name>
    <message>
        <source>please turn off the preview when using other software</source>
        <translation>При работе Orlo с другими программами выключите просмотр в Orlo Controller.</translation>
    </message>
</context>
<context>
    <name>DefSoftwareSettingList</name>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>Горячие клавиши</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Log Directory</source>
        <translation>Папка журналов</translation>
    </message>
    <message>
        <source>Camera Log Directory</source>
        <translation>Папка журналов камеры</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Разработчик</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>PTZ Control</source>
        <translation>Управление подвесом</translation>
    </message>
    <message>
        <source>Adjust Image</source>
        <translation>Настройки изображения</translation>
    </message>
    <message>
        <source>More Settings</source>
        <translation>Другие настройки</translation>
    </message>
</context>
<context>
    <name>DefMessageBox</name>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>Больше не напоминать</translation>
    </message>
</context>
<context>
    <name>DefPopup</name>
    <message>
        <source>Do you want to restore the initial Settings?</source>
        <translation>Восстановить исходные настройки?</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.</source>
        <translation>Этот режим не рекомендуется для программ видеоконференций. Ориентацию 9:16 и 50/60 кадров/с нужно включить в выбранной программе для прямых трансляций.</translation>
    </message>
    <message>
        <source>Switching to Toolbar will quit recording, are you sure to continue?</source>
        <translation>При переходе на панель инструментов запись будет остановлена. Продолжить?</translation>
    </message>
    <message>
        <source>Exiting the application will quit recording, are you sure to continue?</source>
        <translation>При выходе из приложения запись будет остановлена. Продолжить?</translation>
    </message>
    <message>
        <source>Closing Main Window will quit recording, are you sure to continue?</source>
        <translation>При закрытии главного окна запись будет остановлена. Продолжить?</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.2.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Для этой функции нужна прошивка 1.1.2 или новее. Загрузите последнюю версию на странице «Другие настройки».</translation>
    </message>
    <message>
        <source>Failed to enter Whiteboard mode!</source>
        <translation>Не удалось включить режим доски. Убедитесь, что доска находится не дальше 3 м (10 футов) от Orlo.</translation>
    </message>
    <message>
        <source>DeskView dewarp failed.</source>
        <translation>Не удалось включить DeskView. Наклоните Orlo немного вперёд и снова включите режим DeskView.</translation>
    </message>
    <message>
        <source>Ready to reboot Orlo to enter read only USB flash drive mode</source>
        <translation>Готово. Перезагрузите Orlo, чтобы включить режим USB-накопителя только для чтения.</translation>
    </message>
    <message>
        <source>Please copy the contents of the LOG folder in the disk named &apos;ZENTAVIX&apos; and send it to the Zentavix customer service staff to help you solve the problem</source>
        <translation>Скопируйте содержимое папки LOG на диске «ZENTAVIX» и отправьте его в службу поддержки Zentavix, чтобы мы помогли решить проблему.</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.4.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Для этой функции нужна прошивка 1.1.4 или новее. Загрузите последнюю версию на странице «Другие настройки».</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.3.1.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>Для этой функции нужна прошивка 1.3.1 или новее. Загрузите последнюю версию на странице «Другие настройки».</translation>
    </message>
    <message>
        <source>Are you willing to help us improve our user experience?</source>
        <translation>Хотите помочь нам сделать программу удобнее?</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>Отправляйте нам анонимные данные об использовании без личной информации, чтобы мы могли улучшить программу.</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>Согласен</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>SoftwareSettings</name>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Screenshot Save Path</source>
        <translation>Папка для снимков экрана</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Аудиоустройство</translation>
    </message>
    <message>
        <source>Video storage directory</source>
        <translation>Папка для видео</translation>
    </message>
</context>
<context>
    <name>DefTextEditorSelector</name>
    <message>
        <source>Select Save Destination</source>
        <translation>Выберите папку</translation>
    </message>
</context>
<context>
    <name>DefOtaItem</name>
    <message>
        <source>Firmware Version</source>
        <translation>Версия прошивки</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateProgress</name>
    <message>
        <source>Downloading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Не удалось загрузить</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Подготовка к загрузке прошивки...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Не отключайте веб-камеру.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Загрузка прошивки в камеру...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Не удалось обновить</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Обновление...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>Это может занять несколько минут.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Прошивка успешно обновлена</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Переподключите камеру и подождите несколько минут.</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Обновление</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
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
        <translation>Шумоподавление микрофона</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>Подготовка к загрузке прошивки...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>Не отключайте веб-камеру.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>Загрузка прошивки в камеру...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Не удалось обновить</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Обновление...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>Это может занять несколько минут.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>Прошивка успешно обновлена</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>Переподключите камеру и подождите несколько минут.</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>Разработчик</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Обновление прошивки</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>Выберите файл</translation>
    </message>
    <message>
        <source>Firmware Bin File (*.bin)</source>
        <translation>Файл прошивки (*.bin)</translation>
    </message>
</context>
<context>
    <name>Webcam::AppSettings</name>
    <message>
        <source>Settings could not be saved</source>
        <translation>Не удалось сохранить настройки</translation>
    </message>
</context>
</TS>
