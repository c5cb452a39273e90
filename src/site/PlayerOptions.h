#pragma once

// What the author chooses for the program's own player (the one-file quiz
// and the SCORM package): whether a student may lengthen or drop a
// question's time, which a timed game may forbid, and whether the result is
// followed by the review of every answer.
struct PlayerOptions
{
    bool fixedTime = false;
    bool review = true;
};
