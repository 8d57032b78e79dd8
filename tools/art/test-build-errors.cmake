# The art build stops with a message naming the culprit file, and leaves no sprite tree behind, when
# the emoji mapping names a file the package lacks or an own sprite has no explicit size.
# Usage: cmake -DNODE=node -DSCRIPT=build-art -DMODULES=node_modules -DWORK=dir -P test-build-errors.cmake

function(expect_build_failure case mapping_json bad_svg expect)
  set(dir ${WORK}/${case})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/art ${dir}/sprites/UI ${dir}/out)
  file(WRITE ${dir}/art/emoji.json "${mapping_json}")
  file(WRITE ${dir}/sprites/UI/good.svg
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"#f00\"/></svg>")
  if(bad_svg)
    file(WRITE ${dir}/sprites/UI/bad.svg "${bad_svg}")
  endif()
  execute_process(COMMAND ${NODE} ${SCRIPT} build --art-dir ${dir}/art --modules ${MODULES} --sprites ${dir}/sprites
                          --out ${dir}/out
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    message(SEND_ERROR "${case}: the build succeeded:\n${out}${err}")
    return()
  endif()
  string(FIND "${err}" "${expect}" found)
  if(found EQUAL -1)
    message(SEND_ERROR "${case}: the error does not name \"${expect}\":\n${err}")
  endif()
  if(EXISTS ${dir}/out/sprites)
    message(SEND_ERROR "${case}: a sprite tree was written despite the error")
  endif()
endfunction()

set(cow "\"GFX/Test/cow\": { \"file\": \"icons/flat/cow-face.svg\", \"size\": 100 }")
expect_build_failure(missing_emoji
  "{ \"package\": \"fluentui-emoji\", \"sprites\": { ${cow}, \"GFX/Test/ghost\": { \"file\": \"icons/flat/no-such-emoji.svg\", \"size\": 100 } } }"
  "" "icons/flat/no-such-emoji.svg does not exist")
expect_build_failure(own_sprite_without_size
  "{ \"package\": \"fluentui-emoji\", \"sprites\": { ${cow} } }"
  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><circle r=\"5\"/></svg>"
  "UI/bad.svg: root element has no explicit width")
expect_build_failure(emoji_and_own_sprite_clash
  "{ \"package\": \"fluentui-emoji\", \"sprites\": { \"UI/good\": { \"file\": \"icons/flat/cow-face.svg\", \"size\": 100 } } }"
  "" "sprite \"UI/good\" comes from both")
