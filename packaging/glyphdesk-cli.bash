# bash completion for glyphdesk-cli                    -*- shell-script -*-

_glyphdesk_cli()
{
    local cur prev words cword
    _init_completion || return

    local commands="convert delete build info export show aliases check"
    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local command=${words[1]}
    # The position among the command's own arguments, options left out.
    local i arg=0
    for ((i = 2; i < cword; i++)); do
        [[ ${words[i]} == -* ]] || ((arg++))
    done

    case $command in
        convert)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--replace" -- "$cur"))
            elif ((arg == 0)); then
                _filedir -d
            else
                _filedir '@(bdf|pcf|bdf.Z|pcf.Z|bdf.gz|pcf.gz|BDF|PCF|BDF.Z|PCF.Z|BDF.GZ|PCF.GZ)'
            fi
            ;;
        delete)
            if ((arg == 0)); then
                _filedir -d
            else
                # Names of the .fon files of DEST, as the command takes them.
                local dest=${words[2]}
                local IFS=$'\n'
                COMPREPLY=($(cd "${dest/#\~/$HOME}" 2>/dev/null &&
                    compgen -f -X '!*.@(fon|FON|Fon)' -- "$cur"))
            fi
            ;;
        build | check)
            ((arg == 0)) && _filedir -d
            ;;
        info)
            ((arg == 0)) && _filedir '@(fon|FON)'
            ;;
        export)
            if ((arg == 0)); then
                _filedir '@(fon|FON)'
            elif ((arg == 1)); then
                _filedir bdf
            fi
            ;;
        show)
            ((arg == 0)) && _filedir '@(fon|FON)'
            ;;
        aliases)
            if ((arg == 0)); then
                _filedir -d
            elif ((arg == 1)); then
                COMPREPLY=($(compgen -W "list add rename delete" -- "$cur"))
            elif [[ ${words[cword - arg + 1]} == add ]] && ((arg == 3)); then
                _filedir '@(fon|FON)'
            fi
            ;;
    esac
} &&
    complete -F _glyphdesk_cli glyphdesk-cli

# ex: filetype=sh
