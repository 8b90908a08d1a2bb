#pragma once
// The movies the video tests play: the shipped title movie and the small test movie beside the tests.

#include <string>

inline const std::string kIntro = std::string(TOLVEK_DATA_DIR) + "/video/intro.mpg";
inline const std::string kSmall = std::string(TOLVEK_TEST_DATA) + "/movie_100x50.mpg";
