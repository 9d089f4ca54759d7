/* Stands for an SVG renderer library that cannot be used: found by the name
   the command loads, it has none of the renderer's calls. */
int no_svg_renderer_calls(void) { return 0; }
