
    //                      +++++！注意！+++++

    //　このテキストの中には、クイズの正解が解析可能な記述が含まれています。
    //　解答者のみなさん、ズルはしないで正解は自分で考えましょう。(by.Velkori)

//++++問題データ(始)++++

var Qz=new Array(@Qz@);//----問題データ

var Ans=new Array();//----解答群データ
//@Ans@

//++++問題データ(終)++++

//----設定事項
var EndQ_N=@EndQ_N@;//----最終問題数

var timeC=@timeC@;//----時間制限の適用設定(0：不適用　1：適用)
var Max_T=@Max_T@;//----制限時間の設定(単位「秒」/ 整数のみ)
var imgN="@imgN@";//----タイマーに使用する画像のパス(残り時間)
var imgN2="@imgN2@";//----タイマーに使用する画像のパス(消費時間)

var ans=@ans@;//----前問題の正誤及び解答の表示(0：正誤及び正解の表示　1：正誤のみ表示　2：両非表示)
var B_pass="@B_pass@";//----戻り先のパス

//----コメント設定
var msg="@msg@";//----前置きコメント
var comment=new Array(@comment@);//----ランク内容(左から　100%　90%台　80%台　70%台・・・と、なります)
var msg2="@msg2@";//----後置きコメント
var tM="@tM@";//----グラフのマーク其の１(タグ有効)
var fM="@fM@";//----グラフのマーク其の２(タグ有効)

//++++これより正誤判定++++

function hantei(x){
  if(parent.score.trueA+parent.score.falseA>=EndQ_N)location.href="end.html";
  else if(x==0)seikai();
  else if(x==-1){
    if(document.mainF.ansF.value==Ans[qN][0])seikai();
    else huseikai();
  }else{huseikai();}
}

function seikai(){
  parent.score.trueA++;
  parent.score.tf=1;
  parent.score.reload();
}

function huseikai(){
  parent.score.falseA++;
  parent.score.tf=0;
  parent.score.t_ans=Ans[qN][0];
  parent.score.reload();
}

    //@credit@
