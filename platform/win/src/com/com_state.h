// COM state shared by the stand-in's COM sources.
#pragma once

namespace win_stand_in {

// Whether the calling thread has initialised COM.
bool IsComInitialized();

}  // namespace win_stand_in
