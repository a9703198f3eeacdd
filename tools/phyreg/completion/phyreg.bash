# SPDX-License-Identifier: MIT
# bash completion for phyreg.  The words come from phyreg itself
# (`phyreg complete -- WORD...`: a first line "words", "files" or
# "files PREFIX", then the candidates), so that commands, options,
# registers, fields and enumerators are those of the tool and of the model
# the line names; this script adds only the paths.

_phyreg() {
    local cur prev words cword
    _init_completion -n =: || return

    local -a answer
    mapfile -t answer < <("${words[0]}" complete -- "${words[@]:1:cword-1}" "$cur" 2>/dev/null)
    ((${#answer[@]})) || return
    COMPREPLY=("${answer[@]:1}")

    if [[ ${answer[0]} == files* ]]; then
        local prefix=${answer[0]#files} path
        prefix=${prefix# }
        while IFS= read -r path; do
            [[ -d $path ]] && path+=/
            COMPREPLY+=("$prefix$path")
        done < <(compgen -f -- "${cur#"$prefix"}")
    fi

    # A word that goes on (ATTR=, file:, a folder/) takes no blank after it.
    if ((${#COMPREPLY[@]} == 1)) && [[ ${COMPREPLY[0]} == *[=:/] ]]; then
        compopt -o nospace
    fi
    # bash replaces only what follows the word's last = or : where those
    # break words.
    local breaks=${COMP_WORDBREAKS//[^=:]/}
    if [[ -n $breaks && $cur == *["$breaks"]* ]]; then
        local head=${cur%"${cur##*["$breaks"]}"}
        COMPREPLY=("${COMPREPLY[@]#"$head"}")
    fi
} &&
    complete -F _phyreg phyreg
