#!/usr/bin/env bash
# Un spouleur d'impression privé pour les tests : sa configuration, ses dossiers
# et son socket sont dans DOSSIER ; les imprimantes et réglages du système ne
# sont jamais touchés.
#   cups-prive.sh demarrer DOSSIER FILE SORTIE   démarre cupsd et crée la file FILE
#                                                (périphérique file: vers SORTIE)
#   cups-prive.sh arreter DOSSIER                arrête ce cupsd
# Le socket est DOSSIER/cups.sock : CUPS_SERVER=DOSSIER/cups.sock pour l'atteindre.
# DOSSIER et SORTIE doivent être atteignables par l'utilisateur des filtres (lp
# en root) : aucun de leurs parents ne doit être fermé aux autres (0700).
# Code 77 : cupsd refuse de démarrer ici ; l'appelant peut sauter le test.
set -euo pipefail

action=${1:?action}
dossier=$(realpath -m "${2:?dossier}")

arreter() {
  if [ -f "$dossier/cupsd.pid" ]; then
    pid=$(cat "$dossier/cupsd.pid")
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid"
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$dossier/cupsd.pid"
  fi
}

case "$action" in
demarrer)
  file=${3:?file}
  sortie=$(realpath -m "${4:?sortie}")
  cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
  lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
  mkdir -p "$dossier"/{conf,spool,cache,state,log,tmp} "$(dirname "$sortie")"
  # Les filtres tournent sous l'utilisateur lp : dossier temporaire et dossier
  # de sortie doivent lui être ouverts.
  chmod 1777 "$dossier/tmp"
  chmod 0777 "$(dirname "$sortie")"
  chmod 0755 "$dossier" "$dossier/conf"
  # En root (comme en intégration continue), cupsd passe les filtres à lp
  # (ou nobody), jamais à root ;
  # sinon il garde l'utilisateur qui le lance.
  if [ "$(id -u)" -eq 0 ]; then
    utilisateur=lp
    getent passwd lp >/dev/null || utilisateur=nobody
    groupe=$(id -gn "$utilisateur")
  else
    utilisateur=$(id -un)
    groupe=$(id -gn)
  fi
  cat > "$dossier/conf/cups-files.conf" <<CONF
ServerRoot $dossier/conf
RequestRoot $dossier/spool
CacheDir $dossier/cache
StateDir $dossier/state
TempDir $dossier/tmp
ErrorLog $dossier/log/error_log
AccessLog $dossier/log/access_log
PageLog $dossier/log/page_log
FileDevice Yes
User $utilisateur
Group $groupe
SystemGroup $(id -gn)
CONF
  cat > "$dossier/conf/cupsd.conf" <<CONF
Listen $dossier/cups.sock
LogLevel info
Browsing Off
DefaultAuthType None
PreserveJobHistory Yes
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
  chmod 0644 "$dossier/conf/"*.conf
  arreter
  "$cupsd" -f -c "$dossier/conf/cupsd.conf" -s "$dossier/conf/cups-files.conf" \
    >"$dossier/log/cupsd.out" 2>&1 &
  echo $! > "$dossier/cupsd.pid"
  export CUPS_SERVER="$dossier/cups.sock"
  pret=
  for _ in $(seq 100); do
    if [ -S "$dossier/cups.sock" ] && lpstat -r >/dev/null 2>&1; then pret=1; break; fi
    if ! kill -0 "$(cat "$dossier/cupsd.pid")" 2>/dev/null; then
      echo "cupsd s'est arrêté :" >&2
      cat "$dossier/log/cupsd.out" "$dossier/log/error_log" >&2 2>/dev/null || true
      rm -f "$dossier/cupsd.pid"
      exit 77
    fi
    sleep 0.1
  done
  if [ -z "$pret" ]; then
    echo "cupsd ne répond pas sur $dossier/cups.sock après 10 s :" >&2
    cat "$dossier/log/cupsd.out" "$dossier/log/error_log" >&2 2>/dev/null || true
    arreter
    exit 77
  fi
  # Une file dont le seul filtre recopie le PDF : le travail arrive tel quel
  # dans SORTIE (une file brute sans filtre n'écrirait rien sur un périphérique file:).
  cat > "$dossier/conf/essai.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ESSAI.PPD"
*Manufacturer: "Essai"
*Product: "(Essai)"
*ModelName: "Essai PDF"
*ShortNickName: "Essai PDF"
*NickName: "Essai PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
PPD
  "$lpadmin" -p "$file" -E -v "file://$sortie" -P "$dossier/conf/essai.ppd" 2>"$dossier/log/lpadmin.err" || {
    cat "$dossier/log/lpadmin.err" >&2; arreter; exit 1; }
  "$lpadmin" -d "$file"
  ;;
arreter)
  arreter
  ;;
*)
  echo "action inconnue : $action" >&2
  exit 2
  ;;
esac
