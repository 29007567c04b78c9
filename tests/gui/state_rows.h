#pragma once
// The rows the Bad values tests load: bad states of every kind and one city
// too long.

// Column 1: ma, Ma, N.Y., ma, TX, (empty), CA, ma; column 2: one city too long.
inline constexpr const char* kStates =
    "id0,ma,Boston\r\n"
    "id1,Ma,Springfields\r\n"
    "id2,N.Y.,Albany\r\n"
    "id3,ma,Salem\r\n"
    "id4,TX,Austin\r\n"
    "id5,,Lowell\r\n"
    "id6,CA,Fresno\r\n"
    "id7,ma,Worcester\r\n";
