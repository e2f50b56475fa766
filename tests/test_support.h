// Helpers shared by the in-process tests: a session on an in-memory console and keyboard
// with a fresh temporary folder, and small file utilities.
#pragma once
