# The tutorial clips beside the executable, drawn with the ffmpeg command-line tool from the
# program's own pictures: for each gesture its hand moving, for each mode button a pointer
# clicking the button, which turns to its working look, with the mode's label below.
find_program(FFMPEG_EXECUTABLE ffmpeg REQUIRED)
set(ORLO_GUIDE_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/guide)
set(clip_art ${CMAKE_CURRENT_BINARY_DIR}/guide_clip_art)
set(images ${PROJECT_SOURCE_DIR}/qml/images)
set(label_font ${ORLO_LATIN_FONT_DIR}/Lato-Semibold.ttf)
set(clip_size 864x540)
set(clip_seconds 3)

# The disc of a round button in its normal and working colours, the click's ring and the pointer.
file(MAKE_DIRECTORY ${clip_art})
file(WRITE ${clip_art}/disc_normal.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"44\" height=\"44\"><circle cx=\"22\" cy=\"22\" r=\"22\" fill=\"#4E5161\"/></svg>\n")
file(WRITE ${clip_art}/disc_working.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"44\" height=\"44\"><circle cx=\"22\" cy=\"22\" r=\"22\" fill=\"#FFFFFF\"/></svg>\n")
file(WRITE ${clip_art}/ring.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"><circle cx=\"32\" cy=\"32\" r=\"29\" fill=\"none\" stroke=\"#FFD000\" stroke-width=\"3\"/></svg>\n")
file(WRITE ${clip_art}/pointer.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\"><path d=\"M5 2 L5 19 L9.5 15 L12.5 22 L15.5 20.8 L12.6 14 L18.5 14 Z\" fill=\"#FFFFFF\" stroke=\"#1F1F29\" stroke-width=\"1.4\" stroke-linejoin=\"round\"/></svg>\n")

set(background "color=c=0x1F1F29:s=${clip_size}:r=25:d=${clip_seconds}")
set(label_filter "drawtext=fontfile=${label_font}:fontsize=44:fontcolor=white:x=(w-text_w)/2:y=h-90:text=")
set(ORLO_GUIDE_FILES)

# The gesture guide lays its captions over the lowest 64 px of its 270 px video, 128 px of a
# clip, and names the gesture in its own list: these clips carry no label, and every hand
# rests at one place, centred in the part above the captions, and moves only within it.
set(hand_x "(W-w)/2")
set(hand_y "(H-128-h)/2")
# name|picture|hand motion: the hand's x and y over time t (in a 280 px box).
set(gesture_clips
  "Palm|palm_guide|${hand_x}+90*sin(2*PI*t/1.5)|${hand_y}-20*abs(sin(2*PI*t/1.5))"
  "L|l_guide|${hand_x}|${hand_y}-50*sin(2*PI*t/3)"
  "V|v_guide|${hand_x}+60*sin(2*PI*t/3)|${hand_y}-30*abs(sin(2*PI*t/1))")
foreach(clip IN LISTS gesture_clips)
  string(REPLACE "|" ";" parts "${clip}")
  list(GET parts 0 name)
  list(GET parts 1 picture)
  list(GET parts 2 motion_x)
  list(GET parts 3 motion_y)
  set(output ${ORLO_GUIDE_DIR}/${name}.mp4)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORLO_GUIDE_DIR}
    COMMAND ${FFMPEG_EXECUTABLE} -hide_banner -loglevel error -y -f lavfi -i ${background}
            -width 280 -height 280 -loop 1 -i ${images}/${picture}.svg
            -filter_complex "[1:v]format=rgba[hand];[0:v][hand]overlay=x='${motion_x}':y='${motion_y}':shortest=1"
            -t ${clip_seconds} -c:v libx264 -preset ultrafast -pix_fmt yuv420p ${output}
    DEPENDS ${images}/${picture}.svg VERBATIM)
  list(APPEND ORLO_GUIDE_FILES ${output})
endforeach()

# name|button picture|label; the pointer reaches the button and clicks it at 1.2 s.
set(button_clips "whiteboard|whiteboard|Whiteboard" "overhead|overheadShot|Overhead Shot" "verticalScreen|deskview|DeskView")
set(centre "x=(W-w)/2:y=(H-h)/2-40")
foreach(clip IN LISTS button_clips)
  string(REPLACE "|" ";" parts "${clip}")
  list(GET parts 0 name)
  list(GET parts 1 picture)
  list(GET parts 2 label)
  set(output ${ORLO_GUIDE_DIR}/${name}.mp4)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORLO_GUIDE_DIR}
    COMMAND ${FFMPEG_EXECUTABLE} -hide_banner -loglevel error -y -f lavfi -i ${background}
            -width 176 -height 176 -loop 1 -i ${clip_art}/disc_normal.svg
            -width 96 -height 96 -loop 1 -i ${images}/${picture}_n.svg
            -width 176 -height 176 -loop 1 -i ${clip_art}/disc_working.svg
            -width 96 -height 96 -loop 1 -i ${images}/${picture}_h.svg
            -width 256 -height 256 -loop 1 -i ${clip_art}/ring.svg
            -width 72 -height 72 -loop 1 -i ${clip_art}/pointer.svg
            -filter_complex "[0:v][1:v]overlay=${centre}:enable='lt(t,1.2)'[a];[a][2:v]overlay=${centre}:enable='lt(t,1.2)'[b];[b][3:v]overlay=${centre}:enable='gte(t,1.2)'[c];[c][4:v]overlay=${centre}:enable='gte(t,1.2)'[d];[d][5:v]overlay=${centre}:enable='between(t,1.2,1.7)'[e];[e][6:v]overlay=x='W/2+10+max(0,1.2-t)/1.2*300':y='H/2-30+max(0,1.2-t)/1.2*160':shortest=1,${label_filter}'${label}'"
            -t ${clip_seconds} -c:v libx264 -preset ultrafast -pix_fmt yuv420p ${output}
    DEPENDS ${images}/${picture}_n.svg ${images}/${picture}_h.svg VERBATIM)
  list(APPEND ORLO_GUIDE_FILES ${output})
endforeach()
add_custom_target(orlo_guide_clips ALL DEPENDS ${ORLO_GUIDE_FILES})
# The install checks that each clip is there before it copies any file.
set_property(TARGET orlo_guide_clips PROPERTY ORLO_OUTPUTS ${ORLO_GUIDE_FILES})
