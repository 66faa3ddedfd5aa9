# SPDX-License-Identifier: MIT
# bash completion for glyphdesk-cli                    -*- shell-script -*-

_glyphdesk_cli()
{
    local cur prev words cword
    _init_completion || return

    local commands="convert delete build info export show aliases list check help"
    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$commands -h --help --version" -- "$cur"))
        return
    fi

    local command=${words[1]}
    # The position among the command's own arguments, options left out
    # (and the values of --code, --size, --sizes and --resolution with
    # their options); after "--" every word is an argument.
    local i arg=0 options=1
    for ((i = 2; i < cword; i++)); do
        if ((options)) && [[ ${words[i]} == -- ]]; then
            options=0
        elif ((options)) && [[ ${words[i]} == @(--code|--size|--sizes|--resolution) ]]; then
            ((i++))
        elif ! ((options)) || [[ ${words[i]} != -?* ]]; then
            ((arg++))
        fi
    done
    # Names of the .fon files of the directory DIR, as the commands that
    # take a font of DIR by its name want them.
    _glyphdesk_cli_fon_names()
    {
        local dir=$1
        local IFS=$'\n'
        COMPREPLY=($(cd "${dir/#\~/$HOME}" 2>/dev/null &&
            compgen -f -X '!*.@(fon|FON|Fon)' -- "$cur"))
    }
    # Every source the conversion takes: BDF, PCF, compressed, Windows raster
    # fonts, console fonts, OpenType bitmap, TrueType, OpenType and Type 1 fonts.
    local sources='@(bdf|pcf|bdf.Z|pcf.Z|bdf.gz|pcf.gz|fon|fnt|psf|psf.gz|psfu|psfu.gz|otb|ttf|otf|pfb|pfa|BDF|PCF|BDF.Z|PCF.Z|BDF.GZ|PCF.GZ|FON|FNT|PSF|PSF.GZ|PSFU|PSFU.GZ|OTB|TTF|OTF|PFB|PFA)'

    case $command in
        convert)
            if [[ $prev == --sizes ]]; then
                COMPREPLY=($(compgen -W "10,12,14,16,20 12,14,16" -- "$cur"))
            elif [[ $prev == --resolution ]]; then
                COMPREPLY=($(compgen -W "75 100" -- "$cur"))
            elif [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--replace --aliases --sizes --resolution --jobs" -- "$cur"))
            elif ((arg == 0)); then
                _filedir -d
            else
                _filedir "$sources"
            fi
            ;;
        delete)
            if ((arg == 0)); then
                _filedir -d
            else
                _glyphdesk_cli_fon_names "${words[2]}"
            fi
            ;;
        build | check | list)
            ((arg == 0)) && _filedir -d
            ;;
        info)
            ((arg == 0)) && _filedir '@(fon|FON)'
            ;;
        export)
            # A converted .FON file or a Windows raster font (.fon, .fnt);
            # a BDF file, or the directory for the faces of a font of several.
            if ((arg == 0)); then
                _filedir '@(fon|FON|fnt|FNT)'
            elif ((arg == 1)); then
                _filedir bdf
            fi
            ;;
        show)
            # A converted .FON file or any source; the values of --code and
            # --size are a code and a pixel size, not files.
            if [[ $prev == @(--code|--size) ]]; then
                return
            elif [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--code --size" -- "$cur"))
            elif ((arg == 0)); then
                _filedir "$sources"
            fi
            ;;
        aliases)
            if ((arg == 0)); then
                _filedir -d
            elif ((arg == 1)); then
                COMPREPLY=($(compgen -W "list add rename delete import" -- "$cur"))
            elif [[ ${words[3]} == add ]] && ((arg == 3)); then
                # FILE is a font of DIR, named as within DIR.
                _glyphdesk_cli_fon_names "${words[2]}"
            elif [[ ${words[3]} == import ]] && ((arg == 2)); then
                _filedir
            fi
            ;;
    esac
} &&
    complete -F _glyphdesk_cli glyphdesk-cli

# ex: filetype=sh
