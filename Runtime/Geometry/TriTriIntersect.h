#pragma once
// Moller's fast triangle-triangle test in its variant that also returns the
// segment along which two triangles cross.

// Returns 1 when the triangles V and U intersect. coplanar is set to 1 when
// both lie in one plane (the segment is then not written), else to 0; for
// crossing triangles isectpt1 and isectpt2 receive the segment's ends.
int tri_tri_intersect_with_isectline(float V0[3], float V1[3], float V2[3], float U0[3], float U1[3], float U2[3],
    int* coplanar, float isectpt1[3], float isectpt2[3]);
