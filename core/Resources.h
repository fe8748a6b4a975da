#pragma once

// Registers the embedded fonts, pictures and catalogues; the library that holds them is
// static, so the linker keeps them only when something calls this.
void InitResources();
