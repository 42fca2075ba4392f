# The example configuration files the demo and the package test run with.
# Source it; every function writes to standard output or to the folder it is given.

# Windows-1252 text with CR LF line ends, as the program keeps its files.
crlf() { sed 's/$/\r/'; }

# write_settings FOLDER [SUBJECT]: FOLDER/VERuzudive.ini with its data and backup folders
# inside FOLDER.
write_settings() {
  crlf > "$1/VERuzudive.ini" <<INI
[VERuzudive Instellingen]
DATAPATH=$1/data/
BACKUPDATAPATH=$1/backup/
DIALNUMBER-PREFIX=
REPEATCOUNTS=3
LANGUAGE=UK
REDIAL=2
ANALYSE=1
SPEAKERVOL=0
BLACKLISTRESET=
SMTPSERVER=
SMTPID=
SMTPWW=
SMTPFROM=
SMTPSUBJECT=${2:-}
INI
}

# location NAME CODE VERBINDING TELEFOON IP PORT COMPORT SUBPATH: one location of the
# location list, without its CR LF ends (pipe the whole list through crlf).
location() {
  cat <<INI

[Locatie]
naam=$1
locatiecode=$2
telefoonnummer=$4
IPnummer=$5
Poortnummer=$6
Comport=$7
tijdsync=Yes
paswoord=1234
remotedelete=No
autostart=Yes
verbinding=$3
subpath=$8
BackupFolder=
File_ext=PTM
Selecteren=Yes
SensorSets=2
Email1=
Email2=
EmailState1=0
EmailState2=0
FTPactive=0
FTPURL=
FTPUSER=
FTPPWD=
FTPDELETE=0
TIMEOFFSET=0
INI
}

# write_locations FOLDER: FOLDER/DODuveda.ini holding the locations read from standard
# input (the output of `location` calls).
write_locations() {
  { printf '[VERuzudive Phonelist]\n\n'; cat; } | crlf > "$1/DODuveda.ini"
}
