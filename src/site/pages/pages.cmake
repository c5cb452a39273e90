# The pages and scripts the program writes, each a real file here, compiled
# into the program as resources under :/pages/.
set(MONDORA_PAGES_DIR ${CMAKE_CURRENT_LIST_DIR})
set(MONDORA_PAGE_FILES
    # The quiz site and the script data.js is written from.
    index.html main.html score.html Quiz.html end.html answer-report.js data.js
    # The one-file quiz and the SCORM package's launch page.
    offline.html offline.css offline-body.html quiz-rules.js offline-engine.js host-script.html scorm-client.js
)
list(TRANSFORM MONDORA_PAGE_FILES PREPEND ${MONDORA_PAGES_DIR}/ OUTPUT_VARIABLE MONDORA_PAGE_PATHS)
