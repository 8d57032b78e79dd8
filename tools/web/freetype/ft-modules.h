/* The FreeType modules of the browser build (tools/web/build-deps): the game's fonts are TrueType
   outlines drawn anti-aliased, so only the TrueType driver and its SFNT tables, the auto-hinter (for
   glyphs without hinting instructions, as on the desktop) and the two rasterisers are registered;
   the link then drops the other drivers' code. Read several times by FreeType's ftinit.c, each
   time with its own FT_USE_MODULE. */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
