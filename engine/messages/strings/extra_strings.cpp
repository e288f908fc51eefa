// Engine strings added with deep recovery and for the repaired file's delivery, in English and the
// main interface languages. Each translation keeps the placeholders of the English text in the same
// order.
#include "engine/messages/strings/string_table.h"

namespace korva {
namespace {

// One translated text, keyed by language id and string id. The table holds five string ids, each
// once in the same sixteen languages. Every text uses %s even for counts and offsets, so callers
// must pass text arguments: FormatEngineText inserts nothing when a number meets %s.
struct ExtraString {
  // Compared exactly, with no primary-language matching here. A regional id without its own row,
  // such as a Swiss German id, finds nothing in this table.
  uint16_t langId;
  // One of the kStr ids from string_table.h. Each pair of language and id appears once, so the
  // first match is the only one.
  uint32_t id;
  // Points at a string literal with static storage, so the pointer stays valid for the whole
  // program and callers may keep it without copying.
  const char16_t* text;
};

// clang-format off
constexpr ExtraString kExtraStrings[] = {
    {0x0409, kStrSkippedDamage, u"Skipped %s damaged bytes at offset %s."},
    {0x0404, kStrSkippedDamage, u"已略過 %s 個損壞的位元組（位移 %s）。"},
    {0x0407, kStrSkippedDamage, u"%s beschädigte Bytes an Position %s übersprungen."},
    {0x040C, kStrSkippedDamage, u"%s octets endommagés ignorés à la position %s."},
    {0x0410, kStrSkippedDamage, u"Ignorati %s byte danneggiati alla posizione %s."},
    {0x0411, kStrSkippedDamage, u"破損した %s バイトをスキップしました（オフセット %s）。"},
    {0x0412, kStrSkippedDamage, u"손상된 %s바이트를 건너뛰었습니다(오프셋 %s)."},
    {0x0413, kStrSkippedDamage, u"%s beschadigde bytes overgeslagen op positie %s."},
    {0x0415, kStrSkippedDamage, u"Pominięto %s uszkodzonych bajtów od pozycji %s."},
    {0x0419, kStrSkippedDamage, u"Пропущено повреждённых байтов: %s (позиция %s)."},
    {0x041D, kStrSkippedDamage, u"Hoppade över %s skadade byte vid position %s."},
    {0x041F, kStrSkippedDamage, u"%s hasarlı bayt atlandı (konum %s)."},
    {0x0804, kStrSkippedDamage, u"已跳过 %s 个损坏的字节（偏移量 %s）。"},
    {0x0816, kStrSkippedDamage, u"Ignorados %s bytes danificados na posição %s."},
    {0x0C0A, kStrSkippedDamage, u"Se omitieron %s bytes dañados en la posición %s."},
    {0x0405, kStrSkippedDamage, u"Přeskočeno %s poškozených bajtů na pozici %s."},
    {0x0409, kStrCannotWriteTemp, u"Cannot write the repaired file to the temporary folder %s."},
    {0x0404, kStrCannotWriteTemp, u"無法將修復後的檔案寫入暫存資料夾 %s。"},
    {0x0407, kStrCannotWriteTemp, u"Die reparierte Datei kann nicht in den temporären Ordner %s geschrieben werden."},
    {0x040C, kStrCannotWriteTemp, u"Impossible d'écrire le fichier réparé dans le dossier temporaire %s."},
    {0x0410, kStrCannotWriteTemp, u"Impossibile scrivere il file riparato nella cartella temporanea %s."},
    {0x0411, kStrCannotWriteTemp, u"修復したファイルを一時フォルダー %s に書き込めません。"},
    {0x0412, kStrCannotWriteTemp, u"복구된 파일을 임시 폴더 %s에 쓸 수 없습니다."},
    {0x0413, kStrCannotWriteTemp, u"Kan het herstelde bestand niet schrijven naar de tijdelijke map %s."},
    {0x0415, kStrCannotWriteTemp, u"Nie można zapisać naprawionego pliku w folderze tymczasowym %s."},
    {0x0419, kStrCannotWriteTemp, u"Не удаётся записать восстановленный файл во временную папку %s."},
    {0x041D, kStrCannotWriteTemp, u"Det gick inte att skriva den reparerade filen till den tillfälliga mappen %s."},
    {0x041F, kStrCannotWriteTemp, u"Onarılan dosya geçici klasöre (%s) yazılamıyor."},
    {0x0804, kStrCannotWriteTemp, u"无法将修复后的文件写入临时文件夹 %s。"},
    {0x0816, kStrCannotWriteTemp, u"Não é possível escrever o ficheiro reparado na pasta temporária %s."},
    {0x0C0A, kStrCannotWriteTemp, u"No se puede escribir el archivo reparado en la carpeta temporal %s."},
    {0x0405, kStrCannotWriteTemp, u"Opravený soubor nelze zapsat do dočasné složky %s."},
    {0x0409, kStrCannotSaveAs, u"Cannot save the repaired file as %s."},
    {0x0404, kStrCannotSaveAs, u"無法將修復後的檔案儲存為 %s。"},
    {0x0407, kStrCannotSaveAs, u"Die reparierte Datei kann nicht als %s gespeichert werden."},
    {0x040C, kStrCannotSaveAs, u"Impossible d'enregistrer le fichier réparé sous %s."},
    {0x0410, kStrCannotSaveAs, u"Impossibile salvare il file riparato come %s."},
    {0x0411, kStrCannotSaveAs, u"修復したファイルを %s として保存できません。"},
    {0x0412, kStrCannotSaveAs, u"복구된 파일을 %s(으)로 저장할 수 없습니다."},
    {0x0413, kStrCannotSaveAs, u"Kan het herstelde bestand niet opslaan als %s."},
    {0x0415, kStrCannotSaveAs, u"Nie można zapisać naprawionego pliku jako %s."},
    {0x0419, kStrCannotSaveAs, u"Не удаётся сохранить восстановленный файл как %s."},
    {0x041D, kStrCannotSaveAs, u"Det gick inte att spara den reparerade filen som %s."},
    {0x041F, kStrCannotSaveAs, u"Onarılan dosya %s olarak kaydedilemiyor."},
    {0x0804, kStrCannotSaveAs, u"无法将修复后的文件保存为 %s。"},
    {0x0816, kStrCannotSaveAs, u"Não é possível guardar o ficheiro reparado como %s."},
    {0x0C0A, kStrCannotSaveAs, u"No se puede guardar el archivo reparado como %s."},
    {0x0405, kStrCannotSaveAs, u"Opravený soubor nelze uložit jako %s."},
    {0x0409, kStrRepairKeptAt, u"The repaired file was kept as %s."},
    {0x0404, kStrRepairKeptAt, u"修復後的檔案已保留為 %s。"},
    {0x0407, kStrRepairKeptAt, u"Die reparierte Datei wurde als %s aufbewahrt."},
    {0x040C, kStrRepairKeptAt, u"Le fichier réparé a été conservé sous %s."},
    {0x0410, kStrRepairKeptAt, u"Il file riparato è stato conservato come %s."},
    {0x0411, kStrRepairKeptAt, u"修復したファイルは %s として保持されています。"},
    {0x0412, kStrRepairKeptAt, u"복구된 파일은 %s(으)로 보관되었습니다."},
    {0x0413, kStrRepairKeptAt, u"Het herstelde bestand is bewaard als %s."},
    {0x0415, kStrRepairKeptAt, u"Naprawiony plik zachowano jako %s."},
    {0x0419, kStrRepairKeptAt, u"Восстановленный файл сохранён как %s."},
    {0x041D, kStrRepairKeptAt, u"Den reparerade filen sparades som %s."},
    {0x041F, kStrRepairKeptAt, u"Onarılan dosya %s olarak saklandı."},
    {0x0804, kStrRepairKeptAt, u"修复后的文件已保留为 %s。"},
    {0x0816, kStrRepairKeptAt, u"O ficheiro reparado foi mantido como %s."},
    {0x0C0A, kStrRepairKeptAt, u"El archivo reparado se ha conservado como %s."},
    {0x0405, kStrRepairKeptAt, u"Opravený soubor byl ponechán jako %s."},
    {0x0409, kStrStoppedNotSaved, u"Stopped: the partial repair was not saved, as %s already exists."},
    {0x0404, kStrStoppedNotSaved, u"已停止：部分修復的結果未儲存，因為 %s 已存在。"},
    {0x0407, kStrStoppedNotSaved, u"Angehalten: Die teilweise Reparatur wurde nicht gespeichert, da %s bereits existiert."},
    {0x040C, kStrStoppedNotSaved, u"Arrêté : la réparation partielle n'a pas été enregistrée, car %s existe déjà."},
    {0x0410, kStrStoppedNotSaved, u"Interrotto: la riparazione parziale non è stata salvata perché %s esiste già."},
    {0x0411, kStrStoppedNotSaved, u"停止しました：%s が既に存在するため、途中までの修復結果は保存されていません。"},
    {0x0412, kStrStoppedNotSaved, u"중지됨: %s이(가) 이미 있으므로 부분 복구 결과를 저장하지 않았습니다."},
    {0x0413, kStrStoppedNotSaved, u"Gestopt: het gedeeltelijke herstel is niet opgeslagen, omdat %s al bestaat."},
    {0x0415, kStrStoppedNotSaved, u"Zatrzymano: częściowej naprawy nie zapisano, ponieważ %s już istnieje."},
    {0x0419, kStrStoppedNotSaved, u"Остановлено: частичное восстановление не сохранено, так как %s уже существует."},
    {0x041D, kStrStoppedNotSaved, u"Stoppad: den delvisa reparationen sparades inte eftersom %s redan finns."},
    {0x041F, kStrStoppedNotSaved, u"Durduruldu: %s zaten var olduğundan kısmi onarım kaydedilmedi."},
    {0x0804, kStrStoppedNotSaved, u"已停止：部分修复的结果未保存，因为 %s 已存在。"},
    {0x0816, kStrStoppedNotSaved, u"Parado: a reparação parcial não foi guardada, porque %s já existe."},
    {0x0C0A, kStrStoppedNotSaved, u"Detenido: la reparación parcial no se ha guardado porque %s ya existe."},
    {0x0405, kStrStoppedNotSaved, u"Zastaveno: částečná oprava nebyla uložena, protože %s již existuje."},
};
// clang-format on

}  // namespace

// Linear scan over all eighty rows, returning the text for the exact pair of language and id. Any
// fallback to another language happens outside this function, which only answers for one language
// at a time.
const char16_t* FindExtraEngineString(uint16_t langId, uint32_t id) {
  // Rows need no particular order; the scan stops at the first match.
  for (const ExtraString& entry : kExtraStrings)
    if (entry.langId == langId && entry.id == id) return entry.text;
  // Null rather than an empty string tells the caller this table has no such text, for example for
  // a language id of 0 from an unmapped locale.
  return nullptr;
}

}  // namespace korva
