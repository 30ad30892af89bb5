#include "common_kanji.h"

#include <bitset>
#include <memory>
#include <string_view>

namespace {

// The most frequent kanji of everyday written Japanese, then those that messages of programs
// use: a mis-decoded text hits these only by chance, while a text in its own encoding is full
// of them.
constexpr std::string_view kCommonKanji =
    "日一国会人年大十二本中長出三同時政事自行社見月分議後前民生連五発間対上部東者党地合市業内相方四"
    "定今回新場金員九入選立開手米力学問高代明実円関決子動京全目表戦経通外最言氏現理調体化田当八六約"
    "主題下首意法不来作性的要用制治度務強気小七成期公持野協取都和統以機平総加山思家話世受区領多県続"
    "進正安設保改数記院女初北午指権心界支第産結百派点教報済書府活原先共得解名交資予川向際査勝面委告"
    "軍文反元重近千考判認画海参売利組知案道信策集在件団別物側任引使求所次水半品昨論計死官増係感特情"
    "投示変打男基私各始島直両朝革価式確村提運終挙果西勢減台広容必応演電歳住争談能無再位置企真流格有"
    "疑口過局少放税検町常校料沢裁状工建語球営空職証土与急止送援供可役構木割聞身費付施切由説転食比難"
    "防補車優夫研収断井何南石足違消境神番規術護展態導備宅害配副算視条幹独警宮究育席輸訪楽起万着乗店"
    "述残想線率病農州武声質念待試族象銀域助労例衛然早張映限親額監環験追審商葉義伝働形景落担好退準賞"
    "訴辺造被株頭技低毎医復仕去姿味負閣渡失移差衆個門写評課末守若脳極種美影命含福量望非撃核観察整段"
    "横融型白深字答夜製票況音申様財港識注呼渉達良響帰針専推囲走読書込完了敗接続警告異常受信送値秒刻"
    "致命障旧否拒許登録照索印刷済未削除更停待機範超遅延超過欠損誤効無効有効例外既存在空白列桁換域容"
    "最小均計号識別称住所電話週曜祝休館閉鎖応答要求承諾却下失敗成功処理開始終了中断取消確認実行起動"
    "設定保存読込書込通信切断接続再試行認証権限検索出力入力表示選択変更追加削除編集作成更新読取送受"
    "半角漢章英帳票末操順詳細概緊急因依頼承申請修析算解段能環構転得同期延付型幅低左右品類種況態様額料払請注納庫倉舗顧客"
    "員便携届";

std::unique_ptr<std::bitset<0x10000>> MakeSet() {
  auto set = std::make_unique<std::bitset<0x10000>>();
  // Each kanji here takes three bytes of UTF-8.
  for (size_t at = 0; at + 2 < kCommonKanji.size(); at += 3) {
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(kCommonKanji[at + i])); };
    set->set((byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F));
  }
  return set;
}

}  // namespace

bool IsCommonKanji(uint32_t codePoint) {
  static const std::unique_ptr<std::bitset<0x10000>> set = MakeSet();
  return codePoint < 0x10000 && set->test(codePoint);
}
