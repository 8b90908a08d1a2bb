#pragma once
// The title movie at the first start of the game: "data/video/intro.mpg" full-screen over the game's
// picture, paced by its music event "music/intro/00" (or by the frame time when no sound plays), until
// it ends. Main thread; the draw step runs it after the world and before the interface.

namespace zoru {
class IGraphics;
}

// Starts the movie and its music; nothing (logged) when the movie cannot be opened.
void StartIntroMovie(zoru::IGraphics* graphics);
// Asks for the movie when the game takes over from the loading screen, so that the logos and the
// loading tune do not play over it; StartQueuedIntroMovie starts an asked-for movie.
void QueueIntroMovie();
void StartQueuedIntroMovie(zoru::IGraphics* graphics);
// One frame of the movie; stops it at its end.
void StepIntroMovie();
// Ends the movie, and the music with it when the movie started that music itself; over a new world's
// intro the movie runs by the intro sequence's music, which plays on.
void StopIntroMovie();
bool IsIntroMoviePlaying();
// The music event the movie runs by; -1 when none.
int IntroMovieMusic();
