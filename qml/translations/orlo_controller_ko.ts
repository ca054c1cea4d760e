<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en">
<context>
    <name>BeginnerGuide</name>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>완료</translation>
    </message>
</context>
<context>
    <name>CustomCheckBox</name>
    <message>
        <source>CheckBox</source>
        <translation>체크박스</translation>
    </message>
</context>
<context>
    <name>CustomContextMenuButton</name>
    <message>
        <source> already exists, please check it!</source>
        <translation>이(가) 이미 존재합니다. 확인해 주세요!</translation>
    </message>
</context>
<context>
    <name>DragGuide</name>
    <message>
        <source>PTZ Control</source>
        <translation>PTZ 제어</translation>
    </message>
    <message>
        <source>Drag preview to control the gimbal</source>
        <translation>미리보기를 드래그하여 짐벌을 제어하세요</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>줌</translation>
    </message>
    <message>
        <source>scroll mouse wheel to zoom</source>
        <translation>마우스 휠을 돌려 확대/축소하세요</translation>
    </message>
    <message>
        <source>I know it</source>
        <translation>알겠습니다</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disk space is not enough!</source>
        <translation>디스크 공간이 부족합니다!</translation>
    </message>
    <message>
        <source>Recording failed!</source>
        <translation>녹화에 실패했습니다!</translation>
    </message>
    <message>
        <source>Screenshot has been saved to </source>
        <translation>스크린샷 저장 위치: </translation>
    </message>
    <message>
        <source>Screenshot failed!</source>
        <translation>스크린샷에 실패했습니다!</translation>
    </message>
    <message>
        <source>Video has been saved to </source>
        <translation>동영상 저장 위치: </translation>
    </message>
    <message>
        <source>Position </source>
        <translation>위치</translation>
    </message>
    <message>
        <source>The application only supports up to 6 preset positions</source>
        <translation>프리셋 위치는 최대 6개까지 저장할 수 있습니다</translation>
    </message>
    <message>
        <source>parse json failed! </source>
        <translation>데이터 오류</translation>
    </message>
</context>
<context>
    <name>Webcam::BeginnerGuide</name>
    <message>
        <source>Click to turn on/off the automatic tracking function, the camera will automatically follow the target</source>
        <translation>클릭하여 자동 추적 기능을 켜거나 끕니다. 카메라가 대상을 자동으로 따라갑니다</translation>
    </message>
    <message>
        <source>Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard</source>
        <translation>클릭하여 화이트보드 모드를 켜거나 끕니다. 카메라가 화이트보드를 자동으로 캡처합니다</translation>
    </message>
    <message>
        <source>Click to turn on/off the overhead shot mode</source>
        <translation>클릭하여 오버헤드 촬영 모드를 켜거나 끕니다</translation>
    </message>
    <message>
        <source>Click to turn on/off the deskview mode</source>
        <translation>클릭하여 데스크뷰 모드를 켜거나 끕니다</translation>
    </message>
</context>
<context>
    <name>Webcam::QmlHelper</name>
    <message>
        <source>Rename</source>
        <translation>이름 바꾸기</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>업데이트</translation>
    </message>
</context>
<context>
    <name>Webcam::SystemTrayIcon</name>
    <message>
        <source>Preferences</source>
        <translation>환경설정</translation>
    </message>
    <message>
        <source>Show Main Window</source>
        <translation>메인 창 표시</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>도구 모음 표시</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>Program is minimized to tray</source>
        <translation>프로그램이 트레이로 최소화되었습니다</translation>
    </message>
</context>
<context>
    <name>ImageAdjust</name>
    <message>
        <source>Auto exposure</source>
        <translation>자동 노출</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>셔터 속도</translation>
    </message>
    <message>
        <source>Exposure Curve</source>
        <translation>노출 곡선</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>초기화</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Compensation</source>
        <translation>노출 보정</translation>
    </message>
    <message>
        <source>Auto White Balance</source>
        <translation>자동 화이트 밸런스</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>색온도</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>밝기</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>대비</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>채도</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>선명도</translation>
    </message>
    <message>
        <source>Set to startup param</source>
        <translation>시작 매개변수로 저장</translation>
    </message>
</context>
<context>
    <name>PTZControl</name>
    <message>
        <source>Preset Position</source>
        <translation>프리셋 위치</translation>
    </message>
    <message>
        <source>Position </source>
        <translation>위치 </translation>
    </message>
</context>
<context>
    <name>PTZController</name>
    <message>
        <source>Auto Focus</source>
        <translation>자동 초점</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>수동 초점</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>줌</translation>
    </message>
    <message>
        <source>reset</source>
        <translation>초기화</translation>
    </message>
</context>
<context>
    <name>MoreSettings</name>
    <message>
        <source>Gesture Settings</source>
        <translation>제스처 설정</translation>
    </message>
    <message>
        <source>Gesture Guide</source>
        <translation>제스처 가이드</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>자동 추적</translation>
    </message>
    <message>
        <source>Palm</source>
        <translation>손바닥</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>줌</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>화이트보드</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Tracking Settings</source>
        <translation>추적 설정</translation>
    </message>
    <message>
        <source>Tracking Speed</source>
        <translation>추적 속도</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>빠름</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>보통</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>느림</translation>
    </message>
    <message>
        <source>Enable auto-tracking</source>
        <translation>자동 추적 사용</translation>
    </message>
    <message>
        <source>Orlo will start tracking when you manual adjust the gimbal towards someone.</source>
        <translation>짐벌을 손으로 사람 쪽으로 돌리면 Orlo가 추적을 시작합니다.</translation>
    </message>
    <message>
        <source>Enable single-tap tracking</source>
        <translation>한 번 탭 추적 사용</translation>
    </message>
    <message>
        <source>Single tap orlo to start tracking</source>
        <translation>Orlo를 한 번 탭하면 추적을 시작하거나 멈춥니다.</translation>
    </message>
    <message>
        <source>AI Zoom</source>
        <translation>AI 줌</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>머리</translation>
    </message>
    <message>
        <source>Half body</source>
        <translation>상반신</translation>
    </message>
    <message>
        <source>Whole body</source>
        <translation>전신</translation>
    </message>
    <message>
        <source>Other Settings</source>
        <translation>기타 설정</translation>
    </message>
    <message>
        <source>Anti-Flicker</source>
        <translation>깜빡임 방지</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>자동</translation>
    </message>
    <message>
        <source>Camera Focus</source>
        <translation>카메라 초점</translation>
    </message>
    <message>
        <source>Auto Focus</source>
        <translation>자동 초점</translation>
    </message>
    <message>
        <source>Manual Focus</source>
        <translation>수동 초점</translation>
    </message>
    <message>
        <source>Streamer Mode</source>
        <translation>스트리머 모드</translation>
    </message>
    <message>
        <source>Enables Portrait Mode (9:16) and 50/60fps in streaming software.</source>
        <translation>스트리밍 소프트웨어에서 세로 모드(9:16)와 50/60fps를 사용할 수 있습니다.</translation>
    </message>
    <message>
        <source>Smart Adjustment</source>
        <translation>스마트 조정</translation>
    </message>
    <message>
        <source>After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle</source>
        <translation>영상이 켜지면 카메라가 좁은 범위에서 얼굴을 찾아 가장 좋은 화각으로 조정합니다</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR is not supported in 4K or 50/60fps mode.</source>
        <translation>HDR은 4K 또는 50/60fps에서 지원되지 않습니다.</translation>
    </message>
    <message>
        <source>Mirror Image</source>
        <translation>미러 이미지</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>일련번호</translation>
    </message>
    <message>
        <source>Factory reset</source>
        <translation>초기화</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>추적</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>오버헤드 모드</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>데스크뷰 모드</translation>
    </message>
    <message>
        <source>more settings</source>
        <translation>추가 설정</translation>
    </message>
</context>
<context>
    <name>GestureGuide</name>
    <message>
        <source>Gesture controls</source>
        <translation>제스처 제어</translation>
    </message>
    <message>
        <source>Using gestures to control the gimbal is more convenient, try it out.</source>
        <translation>제스처로 Orlo를 더 편리하게 제어해 보세요.</translation>
    </message>
    <message>
        <source>Move mouse to view the tutorial</source>
        <translation>제스처 위에 마우스를 올리면 튜토리얼을 볼 수 있습니다</translation>
    </message>
    <message>
        <source>Please note hand should not cover your face.</source>
        <translation>손으로 얼굴을 가리지 않도록 주의하세요</translation>
    </message>
    <message>
        <source>zoom will stop when hand or face is moving out of the frame</source>
        <translation>손이나 얼굴이 화면 밖으로 나가면 줌이 멈춥니다</translation>
    </message>
    <message>
        <source>Auto Tracking</source>
        <translation>자동 추적</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>줌</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>화이트보드</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>업데이트 확인</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>확인 중...</translation>
    </message>
    <message>
        <source>Current bit Latest version</source>
        <translation>최신 버전이 설치되어 있습니다</translation>
    </message>
    <message>
        <source>Download </source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>Help Zentavix improve user experience</source>
        <translation>사용자 경험 개선에 참여하기</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>개인 정보가 포함되지 않은 익명 사용 데이터를 제공해 주시면 소프트웨어와 사용자 경험을 개선하는 데 활용합니다.</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>개인정보 처리방침</translation>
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
        <translation>Zentavix Orlo 펌웨어 </translation>
    </message>
    <message>
        <source>important update</source>
        <translation>중요 업데이트</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>나중에 알림</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>다운로드</translation>
    </message>
</context>
<context>
    <name>DefHotKeyEditor</name>
    <message>
        <source>Key in shortcut</source>
        <translation>단축키 입력</translation>
    </message>
    <message>
        <source>Click to edit</source>
        <translation>클릭하여 편집</translation>
    </message>
</context>
<context>
    <name>HotKeySettings</name>
    <message>
        <source>Hot Key</source>
        <translation>단축키</translation>
    </message>
    <message>
        <source>global wakeup</source>
        <translation>전역 활성화</translation>
    </message>
    <message>
        <source>If it is enabled, it will listen globally, otherwise it will only listen locally.</source>
        <translation>활성화하면 시스템 전체에서, 그렇지 않으면 이 앱에서만 작동합니다.</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>기능</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>추적</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>화이트보드</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>오버헤드 촬영</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>데스크 뷰</translation>
    </message>
    <message>
        <source>Gimbal Up</source>
        <translation>짐벌 위로</translation>
    </message>
    <message>
        <source>Gimbal Down</source>
        <translation>짐벌 아래로</translation>
    </message>
    <message>
        <source>Gimbal Left</source>
        <translation>짐벌 왼쪽</translation>
    </message>
    <message>
        <source>Gimbal Right</source>
        <translation>짐벌 오른쪽</translation>
    </message>
    <message>
        <source>Gimbal Reset</source>
        <translation>짐벌 초기화</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>확대</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>축소</translation>
    </message>
    <message>
        <source>Preset Position</source>
        <translation>프리셋 위치</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>장치</translation>
    </message>
    <message>
        <source>Switch Toolbar Mode</source>
        <translation>도구 모음 모드 전환</translation>
    </message>
</context>
<context>
    <name>DefCamera</name>
    <message>
        <source>Preview is closed!</source>
        <translation>미리보기 꺼짐</translation>
    </message>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>다른 애플리케이션에서 카메라를 사용 중입니다.</translation>
    </message>
    <message>
        <source>Not detected Zentavix orlo</source>
        <translation>Zentavix Orlo가 감지되지 않음</translation>
    </message>
    <message>
        <source>Preview On</source>
        <translation>미리보기 켜기</translation>
    </message>
    <message>
        <source>Preview Off</source>
        <translation>미리보기 끄기</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>추적</translation>
    </message>
    <message>
        <source>Whiteboard</source>
        <translation>화이트보드</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>스크린샷</translation>
    </message>
    <message>
        <source>Overhead Shot</source>
        <translation>오버헤드 모드</translation>
    </message>
    <message>
        <source>DeskView</source>
        <translation>데스크뷰 모드</translation>
    </message>
    <message>
        <source>record</source>
        <translation>동영상 녹화</translation>
    </message>
</context>
<context>
    <name>Previewer2</name>
    <message>
        <source>Preview is occupied by other application!</source>
        <translation>다른 애플리케이션에서 카메라를 사용 중</translation>
    </message>
    <message>
        <source>Preview is closed!</source>
        <translation>미리보기 꺼짐</translation>
    </message>
</context>
<context>
    <name>TrackingPreviewer</name>
    <message>
        <source>AI Zoom</source>
        <translation>AI 줌</translation>
    </message>
</context>
<context>
    <name>BalloonToolTips</name>
    <message>
        <source>please turn off the preview when using other software</source>
        <translation>다른 소프트웨어에서 Orlo를 사용할 때는 Orlo Controller의 미리보기를 꺼 주세요.</translation>
    </message>
</context>
<context>
    <name>DefSoftwareSettingList</name>
    <message>
        <source>Preferences</source>
        <translation>환경설정</translation>
    </message>
    <message>
        <source>Hot Key</source>
        <translation>단축키</translation>
    </message>
    <message>
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Log Directory</source>
        <translation>로그 폴더</translation>
    </message>
    <message>
        <source>Camera Log Directory</source>
        <translation>카메라 로그 폴더</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>개발자</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>PTZ Control</source>
        <translation>짐벌 제어</translation>
    </message>
    <message>
        <source>Adjust Image</source>
        <translation>이미지 설정</translation>
    </message>
    <message>
        <source>More Settings</source>
        <translation>추가 설정</translation>
    </message>
</context>
<context>
    <name>DefMessageBox</name>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>다시 알리지 않음</translation>
    </message>
</context>
<context>
    <name>DefPopup</name>
    <message>
        <source>Do you want to restore the initial Settings?</source>
        <translation>초기 설정으로 복원하시겠습니까?</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>초기화</translation>
    </message>
    <message>
        <source>This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.</source>
        <translation>이 모드는 화상 회의 소프트웨어에서 사용하는 것을 권장하지 않습니다. 9:16 방향과 50/60fps는 사용하는 라이브 스트리밍 소프트웨어에서 활성화해야 합니다.</translation>
    </message>
    <message>
        <source>Switching to Toolbar will quit recording, are you sure to continue?</source>
        <translation>도구 모음으로 전환하면 녹화가 종료됩니다. 계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Exiting the application will quit recording, are you sure to continue?</source>
        <translation>앱을 종료하면 녹화가 종료됩니다. 계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Closing Main Window will quit recording, are you sure to continue?</source>
        <translation>기본 창을 닫으면 녹화가 종료됩니다. 계속하시겠습니까?</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.2.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>이 기능을 사용하려면 펌웨어 1.1.2 이상이 필요합니다. &apos;추가 설정&apos;에서 최신 버전을 받으세요.</translation>
    </message>
    <message>
        <source>Failed to enter Whiteboard mode!</source>
        <translation>화이트보드 모드로 전환하지 못했습니다. 화이트보드가 Orlo에서 3m(10ft) 이내에 있는지 확인하세요.</translation>
    </message>
    <message>
        <source>DeskView dewarp failed.</source>
        <translation>DeskView에 실패했습니다. Orlo를 조금 더 앞으로 기울인 후 DeskView 모드를 다시 시도하세요.</translation>
    </message>
    <message>
        <source>Ready to reboot Orlo to enter read only USB flash drive mode</source>
        <translation>준비되었습니다. Orlo를 재부팅하여 읽기 전용 USB 드라이브 모드로 전환합니다.</translation>
    </message>
    <message>
        <source>Please copy the contents of the LOG folder in the disk named &apos;ZENTAVIX&apos; and send it to the Zentavix customer service staff to help you solve the problem</source>
        <translation>&apos;ZENTAVIX&apos;라는 이름의 디스크에 있는 LOG 폴더의 내용을 복사하여 Zentavix 고객 서비스에 보내 주시면 문제 해결에 도움이 됩니다.</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.1.4.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>이 기능을 사용하려면 펌웨어 1.1.4 이상이 필요합니다. &apos;추가 설정&apos;에서 최신 버전을 받으세요.</translation>
    </message>
    <message>
        <source>This function needs to be upgraded to firmware 1.3.1.x or above to use, please get the latest firmware version on the &apos;More Settings&apos; page</source>
        <translation>이 기능을 사용하려면 펌웨어 1.3.1 이상이 필요합니다. &apos;추가 설정&apos;에서 최신 버전을 받으세요.</translation>
    </message>
    <message>
        <source>Are you willing to help us improve our user experience?</source>
        <translation>사용자 경험 개선에 도움을 주시겠습니까?</translation>
    </message>
    <message>
        <source>Provide us with software usage data that does not contain any personal information, so that we can improve user experience</source>
        <translation>개인 정보가 포함되지 않은 익명 사용 데이터를 제공해 주시면 소프트웨어와 사용자 경험을 개선하는 데 도움이 됩니다.</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>동의</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>SoftwareSettings</name>
    <message>
        <source>Preferences</source>
        <translation>환경설정</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>Screenshot Save Path</source>
        <translation>스크린샷 저장 위치</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>오디오 장치</translation>
    </message>
    <message>
        <source>Video storage directory</source>
        <translation>동영상 저장 위치</translation>
    </message>
</context>
<context>
    <name>DefTextEditorSelector</name>
    <message>
        <source>Select Save Destination</source>
        <translation>저장 위치 선택</translation>
    </message>
</context>
<context>
    <name>DefOtaItem</name>
    <message>
        <source>Firmware Version</source>
        <translation>펌웨어 버전</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>업데이트</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateProgress</name>
    <message>
        <source>Downloading...</source>
        <translation>다운로드 중...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>다운로드 실패</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>펌웨어 업로드 준비 중...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>웹캠 연결을 유지하세요.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>펌웨어 업로드 중...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>업그레이드 실패</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>업그레이드 중...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>몇 분 정도 걸릴 수 있습니다.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>펌웨어 업그레이드 성공</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>카메라를 다시 연결하고 몇 분 기다려 주세요.</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>업그레이드</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>완료</translation>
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
        <translation>마이크 소음 감소</translation>
    </message>
    <message>
        <source>Prepare for firmware uploading...</source>
        <translation>펌웨어 업로드 준비 중...</translation>
    </message>
    <message>
        <source>Please keep the webcam connected.</source>
        <translation>웹캠 연결을 유지하세요.</translation>
    </message>
    <message>
        <source>Uploading firmware...</source>
        <translation>펌웨어 업로드 중...</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>업그레이드 실패</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>업그레이드 중...</translation>
    </message>
    <message>
        <source>It may take several minutes.</source>
        <translation>몇 분 정도 걸릴 수 있습니다.</translation>
    </message>
    <message>
        <source>Firmware upgrade successfully</source>
        <translation>펌웨어 업그레이드 성공</translation>
    </message>
    <message>
        <source>Please replug the camera and wait for several minutes.</source>
        <translation>카메라를 다시 연결하고 몇 분 기다려 주세요.</translation>
    </message>
    <message>
        <source>Develop</source>
        <translation>개발자</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>펌웨어 업그레이드</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>선택</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>업그레이드</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>파일을 선택하세요</translation>
    </message>
    <message>
        <source>Firmware Bin File (*.bin)</source>
        <translation>펌웨어 파일 (*.bin)</translation>
    </message>
</context>
<context>
    <name>Webcam::AppSettings</name>
    <message>
        <source>Settings could not be saved</source>
        <translation>설정을 저장할 수 없습니다</translation>
    </message>
</context>
</TS>
