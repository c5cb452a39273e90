#pragma once

// Which of the site's files to write, one flag per check box of the output
// folder step; all ticked unless the author unticks them.
struct SiteSelection
{
    bool data_js = true;
    bool end_html = true;
    bool index_html = true;
    bool main_html = true;
    bool score_html = true;
    bool Quiz_html = true;
    // The one-file quiz, written only when asked for.
    bool offline_html = false;
    bool Check1 = true; // the two timer images
    // The SCORM package for learning platforms, written only when asked for.
    bool scorm_zip = false;

    static SiteSelection none() { return {false, false, false, false, false, false, false, false, false}; }
};
